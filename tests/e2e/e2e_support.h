#pragma once

// Driving the real Quorvel.exe from outside, as a user would: real mouse and key input through SendInput, the
// real screen through the screen DC, the focus through the program's GUI thread, the exit code of its process.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::e2e {

// ---- Places ----

// A box as the window designer gave it, in twips from the top-left corner of the client area.
struct TwipsBox {
    int left;
    int top;
    int width;
    int height;
};

int ScreenDpi();
// Each value converted on its own, as the designer's values are.
RECT ToPixels(const TwipsBox& box);
RECT Offset(RECT r, POINT by);
POINT Centre(const RECT& r);
bool SameRect(const RECT& a, const RECT& b);
std::string Describe(const RECT& r);

// ---- Time ----

double NowMs();

// Polls the condition until it holds or the time is up; true if it held.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs = 2);

// ---- Files ----

std::string WinePath(std::string_view unixPath);  // "/a/b" -> "Z:\a\b"
void MakeFolder(const std::string& unixPath);     // with its parents
// A fresh, empty folder of the running test under the build's work folder (a Unix path).
std::string TestFolder(std::string_view what = {});
std::vector<std::string> FilesIn(const std::string& unixFolder);  // names, sorted
std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& unixPath);
bool WriteWholeFile(const std::string& unixPath, std::string_view contents);
// The same, at a path as the Windows side names it ("C:\\...").
bool WriteWindowsFile(const std::string& windowsPath, std::string_view contents);

// ---- Programs ----

struct EnvironmentVariable {
    std::string name;
    std::string value;
};

// A Windows program the test started. The destructor ends it if it still runs, so no test leaves one behind.
class RunningProgram {
  public:
    // Starts the exe (a Wine path) with this process's environment plus the given variables. These reach the
    // program's Windows side only: Wine's own Unix side (ALSA, say) has this process's Unix environment.
    static RunningProgram Launch(const std::string& exe, const std::vector<EnvironmentVariable>& environment = {});

    RunningProgram(RunningProgram&& other) noexcept;
    RunningProgram& operator=(RunningProgram&&) = delete;
    RunningProgram(const RunningProgram&) = delete;
    ~RunningProgram();

    bool Started() const { return process_ != nullptr; }
    DWORD ProcessId() const { return processId_; }
    double StartedAtMs() const { return startedAtMs_; }

    // The first visible top-level window of this process with the caption, or null when the time is up.
    HWND WaitForWindow(std::string_view caption, int timeoutMs);
    std::vector<HWND> VisibleTopLevelWindows() const;

    bool IsAlive() const;
    // The exit code, or nothing if the process still runs when the time is up.
    std::optional<DWORD> WaitForExit(int timeoutMs);
    void Kill();

  private:
    RunningProgram() = default;

    HANDLE process_ = nullptr;
    HANDLE job_ = nullptr;
    DWORD processId_ = 0;
    double startedAtMs_ = 0;
};

// ---- Windows of another process ----

std::string WindowText(HWND window);
RECT WindowRectOnScreen(HWND window);
RECT ClientRectOnScreen(HWND window);
// The keyboard focus of the window's GUI thread, as that thread sees it.
HWND FocusOf(HWND window);
// The control id of the focus, or 0 if no control has it.
int FocusedControlId(HWND window);
// True if the window's thread answers a message within the time.
bool Responds(HWND window, int timeoutMs = 1000);

// ---- Input: real mouse and key events, as the hardware would give them ----

void MoveMouseTo(POINT screen);
void ClickAt(POINT screen);
// The two halves of a click, each at its own place.
void PressMouseAt(POINT screen);
void ReleaseMouseAt(POINT screen);
// Presses and releases the key while the modifiers (VK_SHIFT, VK_MENU, ...) are held.
void PressKey(WORD key, std::initializer_list<WORD> modifiers = {});

// ---- The screen ----

// A rectangle of the real screen, 0x00RRGGBB per pixel, row by row from the top.
struct Image {
    RECT place{};
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool operator==(const Image& other) const {
        return width == other.width && height == other.height && pixels == other.pixels;
    }
};

Image CaptureScreen(const RECT& place);
// Cuts a part (in screen coordinates) out of a capture that holds it.
Image Crop(const Image& image, const RECT& place);
// Pixels where the two captures differ by more than 'threshold' in some colour component: the marks that text
// (or anything else) drawn over one picture leaves.
int CountDiffering(const Image& a, const Image& b, int threshold = 48);
// The same, counting only pixels outside every one of the given screen rectangles.
int CountDifferingOutside(const Image& a, const Image& b, const std::vector<RECT>& excluded, int threshold = 48);
// The capture once it has changed from 'before' and then held still for 'stableMs'; nothing if it did not
// change within the time.
std::optional<Image> WaitForChange(const Image& before, int timeoutMs, int stableMs = 30);
// The capture once it has held still for 'stableMs'.
Image WaitForStill(const RECT& place, int timeoutMs, int stableMs = 60);
// Saves a capture as a 24-bit BMP file (for looking at a failure).
bool SaveBmp(const Image& image, const std::string& unixPath);

}  // namespace qv::e2e
