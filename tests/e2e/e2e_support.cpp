/*
 * Drives another program from outside, as a user would, and examines what it puts on the screen.
 * RunningProgram starts it in a job and finds its windows by caption; the input functions then
 * send mouse and key events through SendInput, and the waiting functions capture the screen until
 * it changes or comes to rest. A captured Image keeps its place on the screen, so the same screen
 * rectangles serve for clicks, crops and exclusions. The file helpers turn Unix paths into Wine's
 * form when they call the system.
 */
#include "e2e_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#ifndef QV_E2E_WORK_DIR
#error "QV_E2E_WORK_DIR must name the tests' work folder (a Unix path)"
#endif

namespace qv::e2e {

// ---- Places ----

int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

// A twip is 1/1440 inch, so 15 twips make a pixel at 96 dpi. Width and height are rounded apart
// from the position, which keeps a box's size the same wherever it stands: left 8 and width 8 give
// pixels 1 to 2, though 16 twips alone would round to 1.
RECT ToPixels(const TwipsBox& box) {
    const int dpi = ScreenDpi();
    const int left = MulDiv(box.left, dpi, 1440);
    const int top = MulDiv(box.top, dpi, 1440);
    return RECT{left, top, left + MulDiv(box.width, dpi, 1440), top + MulDiv(box.height, dpi, 1440)};
}

RECT Offset(RECT r, POINT by) {
    OffsetRect(&r, by.x, by.y);
    return r;
}

POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

// Gives place and size, not the far corner: left 85, top 85, right 458, bottom 387 reads "(85,85
// 373x302)".
std::string Describe(const RECT& r) {
    std::string text = "(";
    text += std::to_string(r.left) + "," + std::to_string(r.top) + " ";
    text += std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top) + ")";
    return text;
}

// ---- Time ----

double NowMs() {
    // The counter's frequency is fixed while the system runs, so it is asked for once.
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // The counter starts at no agreed moment; only differences between two results mean something.
    return static_cast<double>(now.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// The condition is tested before the clock, so a timeout of 0 still tests once, and a sleep that
// runs past the deadline is followed by a last test. The wait can therefore overrun by one poll
// and one test.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int pollMs) {
    const double deadline = NowMs() + timeoutMs;
    for (;;) {
        if (condition()) {
            return true;
        }
        if (NowMs() >= deadline) {
            return false;
        }
        Sleep(static_cast<DWORD>(pollMs));
    }
}

// ---- Files ----

std::string WinePath(std::string_view unixPath) {
    // Wine maps drive Z: to the Unix root by default, so the path must be absolute: "/tmp/a"
    // becomes "Z:\tmp\a".
    std::string path = "Z:";
    for (char c : unixPath) {
        path += c == '/' ? '\\' : c;
    }
    return path;
}

void MakeFolder(const std::string& unixPath) {
    // Creates the parents from the top down, as CreateDirectory makes one level at a time. The
    // search starts at 1 to pass over the root's slash: "/a/b/c" makes "/a" and "/a/b" here and
    // the whole path below. Results are ignored because a folder that already exists also counts
    // as a failure.
    for (std::size_t slash = unixPath.find('/', 1); slash != std::string::npos; slash = unixPath.find('/', slash + 1)) {
        CreateDirectoryA(WinePath(unixPath.substr(0, slash)).c_str(), nullptr);
    }
    CreateDirectoryA(WinePath(unixPath).c_str(), nullptr);
}

std::string TestFolder(std::string_view what) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "outside-tests";
    if (!what.empty()) {
        name += '.';
        name += what;
    }
    // Names of parameterised tests contain slashes, which would otherwise split the name into
    // nested folders.
    for (char& c : name) {
        if (c == '/' || c == '\\' || c == ':') {
            c = '_';
        }
    }
    const std::string folder = std::string(QV_E2E_WORK_DIR) + "/" + name;
    MakeFolder(folder);
    // Files left by an earlier run must not pass for output of this one. Subfolders and their
    // contents stay.
    for (const std::string& file : FilesIn(folder)) {
        DeleteFileA(WinePath(folder + "/" + file).c_str());
    }
    return folder;
}

std::vector<std::string> FilesIn(const std::string& unixFolder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((WinePath(unixFolder) + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        // This also drops the "." and ".." entries that the search reports.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.emplace_back(found.cFileName);
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    // The order of a search depends on the file system; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::string& unixPath) {
    // Sharing for writing lets a test read a file that the program still holds open for writing.
    HANDLE file = CreateFileA(WinePath(unixPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    CloseHandle(file);
    return bytes;
}

bool WriteWholeFile(const std::string& unixPath, std::string_view contents) {
    return WriteWindowsFile(WinePath(unixPath), contents);
}

bool WriteWindowsFile(const std::string& windowsPath, std::string_view contents) {
    HANDLE file = CreateFileA(windowsPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD written = 0;
    // A short write counts as failure. The length comes from the view, so contents may hold zero
    // bytes, as a bitmap from SaveBmp does.
    const bool ok = WriteFile(file, contents.data(), static_cast<DWORD>(contents.size()), &written, nullptr) &&
                    written == contents.size();
    CloseHandle(file);
    return ok;
}

// ---- Programs ----

namespace {

// This process's environment with the given variables set (replacing any of the same name), as the block
// CreateProcess takes.
std::string EnvironmentBlock(const std::vector<EnvironmentVariable>& changes) {
    std::vector<std::string> entries;
    char* strings = GetEnvironmentStringsA();
    // The block is a run of zero-terminated strings, ended by an empty one.
    for (const char* p = strings; *p != '\0'; p += std::strlen(p) + 1) {
        entries.emplace_back(p);
    }
    FreeEnvironmentStringsA(strings);
    for (const EnvironmentVariable& change : changes) {
        const std::string prefix = change.name + "=";
        // Windows ignores case in variable names. The "=" belongs to the prefix, so setting PATH
        // removes "Path=..." but leaves "PATHEXT=..." alone.
        std::erase_if(entries, [&](const std::string& e) {
            return e.size() >= prefix.size() && lstrcmpiA(e.substr(0, prefix.size()).c_str(), prefix.c_str()) == 0;
        });
        entries.push_back(prefix + change.value);
    }
    std::string block;
    for (const std::string& e : entries) {
        block += e;
        block += '\0';
    }
    // The second zero in a row ends the block: A=1 and B=2 become "A=1\0B=2\0\0".
    block += '\0';
    return block;
}

}  // namespace

RunningProgram RunningProgram::Launch(const std::string& exe, const std::vector<EnvironmentVariable>& environment) {
    RunningProgram program;
    std::string block = EnvironmentBlock(environment);
    // The quotes keep a path with spaces together as the program's first argument.
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // In a job that dies with its last handle: a test that crashes takes its program with it.
    program.job_ = CreateJobObjectA(nullptr, nullptr);
    if (program.job_ != nullptr) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(program.job_, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    // Taken before CreateProcess, so times measured from here include the creation of the process.
    program.startedAtMs_ = NowMs();
    // Starts suspended so that the program is in the job before it runs any code; a child process
    // it started earlier would be outside the job and could outlive the test.
    if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, block.data(),
                        nullptr, &startup, &info)) {
        // This marks the test as failed without stopping it, so the caller still gets an object,
        // one with no process to wait for or kill.
        ADD_FAILURE() << "could not start " << exe << ": error " << GetLastError();
        return program;
    }
    if (program.job_ != nullptr) {
        AssignProcessToJobObject(program.job_, info.hProcess);
    }
    ResumeThread(info.hThread);
    // Only the process handle is needed from here on, for waiting, the exit code and termination.
    CloseHandle(info.hThread);
    program.process_ = info.hProcess;
    program.processId_ = info.dwProcessId;
    return program;
}

RunningProgram::RunningProgram(RunningProgram&& other) noexcept
    : process_(other.process_), job_(other.job_), processId_(other.processId_), startedAtMs_(other.startedAtMs_) {
    // Ownership of both handles moves. Were they left in place, the destructor of the moved-from
    // object would kill the program and close the handles a second time.
    other.process_ = nullptr;
    other.job_ = nullptr;
}

RunningProgram::~RunningProgram() {
    // Must come before the handles are closed, since Kill works through process_.
    Kill();
    if (process_ != nullptr) {
        CloseHandle(process_);
    }
    if (job_ != nullptr) {
        CloseHandle(job_);
    }
}

namespace {

// What EnumWindows hands to its callback through the LPARAM: the process to look for, and the
// windows collected so far.
struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK NoteVisibleWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->processId && IsWindowVisible(window)) {
        search->found.push_back(window);
    }
    // Returning FALSE would end the enumeration at this window.
    return TRUE;
}

}  // namespace

std::vector<HWND> RunningProgram::VisibleTopLevelWindows() const {
    WindowSearch search{processId_, {}};
    EnumWindows(NoteVisibleWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND RunningProgram::WaitForWindow(std::string_view caption, int timeoutMs) {
    HWND window = nullptr;
    // Polls every millisecond, so a caller that times start-up loses little to the wait.
    WaitUntil(
        [&] {
            for (HWND w : VisibleTopLevelWindows()) {
                if (WindowText(w) == caption) {
                    window = w;
                    return true;
                }
            }
            // A dead program will show no window, so its exit ends the wait early. The result is
            // then null, just as after a timeout.
            return !IsAlive();
        },
        timeoutMs, 1);
    return window;
}

bool RunningProgram::IsAlive() const {
    // A wait of 0 ms only asks for the state. Comparing the exit code with STILL_ACTIVE would
    // mistake a program that exited with 259 for a running one.
    return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT;
}

std::optional<DWORD> RunningProgram::WaitForExit(int timeoutMs) {
    if (process_ == nullptr || WaitForSingleObject(process_, static_cast<DWORD>(timeoutMs)) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

void RunningProgram::Kill() {
    if (IsAlive()) {
        TerminateProcess(process_, 99);
        // TerminateProcess only begins the termination; the wait gives the process up to five
        // seconds to be gone before the caller goes on.
        WaitForSingleObject(process_, 5000);
    }
}

// ---- Windows of another process ----

std::string WindowText(HWND window) {
    char text[256] = {};
    // For another process's window this reads the stored caption without sending a message, so a
    // hung program cannot block the caller. Captions over 255 characters are cut.
    GetWindowTextA(window, text, sizeof text);
    return text;
}

RECT WindowRectOnScreen(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT ClientRectOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    // The client rectangle starts at 0,0 of the window; a RECT is laid out as two points, and the
    // null target stands for the screen.
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // GetFocus would report only on the calling thread, so the focus is asked of the thread that
    // owns the window.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        return nullptr;
    }
    return info.hwndFocus;
}

int FocusedControlId(HWND window) {
    HWND focus = FocusOf(window);
    // 0 stands for no focus as well as for focus on the window itself rather than on a control.
    return focus != nullptr && focus != window ? GetDlgCtrlID(focus) : 0;
}

bool Responds(HWND window, int timeoutMs) {
    DWORD_PTR result = 0;
    // WM_NULL has no effect, so an answer shows only that the window's thread is handling
    // messages. A thread the system already holds to be hung ends the wait before the timeout.
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, static_cast<UINT>(timeoutMs), &result) != 0;
}

// ---- Input ----

namespace {

// Absolute positions are in 1/65536 of the screen; rounding up lands on the pixel itself, not the one before.
INPUT MouseAt(POINT screen, DWORD flags) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    // On a screen 1000 pixels wide, x = 1 gives 66, which maps back to 1.007 and so to pixel 1;
    // rounded down, 65 would map to 0.99 and pixel 0. The wide type is needed because x * 65536
    // overflows 32 bits from x = 32768.
    input.mi.dx = static_cast<LONG>((static_cast<long long>(screen.x) * 65536 + width - 1) / width);
    input.mi.dy = static_cast<LONG>((static_cast<long long>(screen.y) * 65536 + height - 1) / height);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

}  // namespace

void MoveMouseTo(POINT screen) {
    INPUT input = MouseAt(screen, 0);
    SendInput(1, &input, sizeof input);
}

// Each button event carries its own position. Under Wine's X11 driver a move by SendInput warps the X pointer, and
// the program's own X events about an earlier place can arrive after a later move: a press sent as a bare button
// event then lands where the pointer was before.
void ClickAt(POINT screen) {
    INPUT inputs[2] = {MouseAt(screen, MOUSEEVENTF_LEFTDOWN), MouseAt(screen, MOUSEEVENTF_LEFTUP)};
    // Sent in one call, so that no other input can come between press and release.
    SendInput(2, inputs, sizeof inputs[0]);
}

// The button stays down until ReleaseMouseAt, which may name another place: that makes a drag, or
// a press let go outside a button.
void PressMouseAt(POINT screen) {
    INPUT input = MouseAt(screen, MOUSEEVENTF_LEFTDOWN);
    SendInput(1, &input, sizeof input);
}

void ReleaseMouseAt(POINT screen) {
    INPUT input = MouseAt(screen, MOUSEEVENTF_LEFTUP);
    SendInput(1, &input, sizeof input);
}

// Modifiers go down in the given order and up in reverse around the key: Ctrl and Shift with K
// send Ctrl down, Shift down, K down, K up, Shift up, Ctrl up.
void PressKey(WORD key, std::initializer_list<WORD> modifiers) {
    std::vector<INPUT> inputs;
    const auto add = [&inputs](WORD vk, bool up) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = vk;
        input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        inputs.push_back(input);
    };
    for (WORD m : modifiers) {
        add(m, false);
    }
    add(key, false);
    add(key, true);
    for (auto m = std::rbegin(modifiers); m != std::rend(modifiers); ++m) {
        add(*m, true);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// ---- The screen ----

Image CaptureScreen(const RECT& place) {
    Image image;
    image.place = place;
    image.width = place.right - place.left;
    image.height = place.bottom - place.top;
    image.pixels.assign(static_cast<std::size_t>(image.width) * image.height, 0);
    if (image.width <= 0 || image.height <= 0) {
        return image;
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = image.width;
    info.bmiHeader.biHeight = -image.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the copy below can use one running index for
    // both buffers.
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, image.width, image.height, screen, place.left, place.top, SRCCOPY);
    // GDI may batch its drawing; the copy must be finished before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* source = static_cast<const std::uint32_t*>(bits);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        // The top byte of such a pixel carries no colour and may hold anything; left in, it could
        // make equal pictures compare as different.
        image.pixels[i] = source[i] & 0xFFFFFF;
    }
    // A bitmap cannot be deleted while it is selected into a device context.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return image;
}

// The place is in screen coordinates, like the image's own: from an image at 85,85, a crop at
// 95,90 starts at pixel 10,5.
Image Crop(const Image& image, const RECT& place) {
    Image part;
    part.place = place;
    part.width = place.right - place.left;
    part.height = place.bottom - place.top;
    part.pixels.reserve(static_cast<std::size_t>(part.width) * part.height);
    for (int y = place.top; y < place.bottom; ++y) {
        for (int x = place.left; x < place.right; ++x) {
            part.pixels.push_back(image.At(x - image.place.left, y - image.place.top));
        }
    }
    return part;
}

namespace {

// Compares the three colour channels one by one, and only a gap above the threshold counts:
// 0x102030 and 0x102038 differ at threshold 7 but not at 8.
bool Differs(std::uint32_t a, std::uint32_t b, int threshold) {
    for (int shift = 0; shift < 24; shift += 8) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > threshold) {
            return true;
        }
    }
    return false;
}

}  // namespace

int CountDiffering(const Image& a, const Image& b, int threshold) {
    return CountDifferingOutside(a, b, {}, threshold);
}

int CountDifferingOutside(const Image& a, const Image& b, const std::vector<RECT>& excluded, int threshold) {
    if (a.width != b.width || a.height != b.height) {
        // Pictures of unequal size have no pixel-by-pixel count; -1 keeps that apart from 0, which
        // means no difference.
        return -1;
    }
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            // Excluded rectangles are in screen coordinates, placed by the first image alone.
            // PtInRect leaves out the right and bottom edges, so touching rectangles do not
            // overlap.
            const POINT onScreen{a.place.left + x, a.place.top + y};
            const bool skip = std::any_of(excluded.begin(), excluded.end(),
                                          [&](const RECT& r) { return PtInRect(&r, onScreen) != FALSE; });
            if (!skip && Differs(a.At(x, y), b.At(x, y), threshold)) {
                ++count;
            }
        }
    }
    return count;
}

// Gives none only when nothing changed in time. Once a change is seen, the deadline merely cuts
// the settling short, and the latest capture is returned.
std::optional<Image> WaitForChange(const Image& before, int timeoutMs, int stableMs) {
    const double deadline = NowMs() + timeoutMs;
    Image now = CaptureScreen(before.place);
    while (now == before) {
        if (NowMs() >= deadline) {
            return std::nullopt;
        }
        Sleep(2);
        now = CaptureScreen(before.place);
    }
    // A repaint may reach the screen in more than one piece: wait for the last.
    double stillSince = NowMs();
    while (NowMs() - stillSince < stableMs && NowMs() < deadline) {
        Sleep(5);
        Image next = CaptureScreen(before.place);
        if (!(next == now)) {
            now = std::move(next);
            // Each further change restarts the quiet period: with stableMs 50, changes at 40 and
            // 60 ms give a result at about 110 ms.
            stillSince = NowMs();
        }
    }
    return now;
}

// Unlike WaitForChange, this needs no change: a screen already at rest is returned after stableMs.
// At the deadline the latest capture comes back even if the screen is still moving.
Image WaitForStill(const RECT& place, int timeoutMs, int stableMs) {
    const double deadline = NowMs() + timeoutMs;
    Image now = CaptureScreen(place);
    double stillSince = NowMs();
    while (NowMs() - stillSince < stableMs && NowMs() < deadline) {
        Sleep(5);
        Image next = CaptureScreen(place);
        if (!(next == now)) {
            now = std::move(next);
            stillSince = NowMs();
        }
    }
    return now;
}

bool SaveBmp(const Image& image, const std::string& unixPath) {
    // Bitmap rows are padded to a multiple of four bytes: 373 pixels take 1119 bytes and are
    // stored in 1120.
    const int rowBytes = (image.width * 3 + 3) & ~3;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(rowBytes) * image.height;
    // 54 is the 14-byte file header plus the 40-byte info header. The zero fill also serves the
    // row padding and the header fields not set below, among them the compression, where 0 means
    // none.
    std::string file(54 + dataSize, '\0');
    // Bitmap fields are little-endian, so the lowest byte goes first.
    const auto put32 = [&file](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            file[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    file[0] = 'B';
    file[1] = 'M';
    put32(2, 54 + dataSize);
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<std::uint32_t>(image.width));
    put32(22, static_cast<std::uint32_t>(-image.height));  // top-down
    // Two 16-bit fields written as one value: the bytes 01 00 18 00 are 1 plane and 24 bits.
    put32(26, 1 | (24 << 16));                             // planes, bits per pixel
    put32(34, dataSize);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.At(x, y);
            const std::size_t at = 54 + static_cast<std::size_t>(y) * rowBytes + x * 3;
            // Stored as blue, green, red, while p holds red in its highest colour byte.
            file[at] = static_cast<char>(p & 0xFF);
            file[at + 1] = static_cast<char>((p >> 8) & 0xFF);
            file[at + 2] = static_cast<char>((p >> 16) & 0xFF);
        }
    }
    return WriteWholeFile(unixPath, file);
}

}  // namespace qv::e2e
