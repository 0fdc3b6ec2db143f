/*
 * Runs the program; exit code 1 means start-up failed.
 */
#include <windows.h>

#include "win32/program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    qv::win32::Program program;
    if (!program.Start()) {
        return 1;
    }
    return program.Run();
}
