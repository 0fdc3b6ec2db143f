// How long Quorvel takes to come up, beside the plainest window there is, started the same way. Figures only:
// the machine and Wine set the times; the test fails only if a run does not come up at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "reader_driver.h"

#ifndef QV_E2E_BARE_WINDOW_EXE
#error "QV_E2E_BARE_WINDOW_EXE must name bare_window.exe (a Unix path)"
#endif

namespace qv::e2e {
namespace {

struct StartupRun {
    bool ok = false;
    double windowMs = 0;   // process start to the window being visible
    double paintedMs = 0;  // process start to the screen first showing the window as it stays
};

std::uint64_t Fingerprint(const Image& image) {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint32_t p : image.pixels) {
        h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

// Watches the window's place on the screen from the moment it is visible until it has held still, with its
// update region empty, for a while; the first complete paint is the first capture that matches the last.
StartupRun MeasureStartup(const std::string& exe, std::string_view caption) {
    StartupRun run;
    SilenceSound();
    RunningProgram program = RunningProgram::Launch(exe);
    HWND window = program.WaitForWindow(caption, 15000);
    if (window == nullptr) {
        return run;
    }
    run.windowMs = NowMs() - program.StartedAtMs();
    const RECT place = ClientRectOnScreen(window);
    struct Frame {
        std::uint64_t fingerprint;
        double atMs;
    };
    std::vector<Frame> frames;
    const double deadline = NowMs() + 10000;
    double stillSince = NowMs();
    while (NowMs() < deadline) {
        const std::uint64_t fingerprint = Fingerprint(CaptureScreen(place));
        const double at = NowMs() - program.StartedAtMs();
        if (frames.empty() || frames.back().fingerprint != fingerprint) {
            frames.push_back({fingerprint, at});
            stillSince = NowMs();
        } else if (NowMs() - stillSince >= 300 && !GetUpdateRect(window, nullptr, FALSE)) {
            run.ok = true;
            break;
        }
    }
    for (const Frame& frame : frames) {
        if (frame.fingerprint == frames.back().fingerprint) {
            run.paintedMs = frame.atMs;
            break;
        }
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
    program.WaitForExit(2000);
    return run;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Figure(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

TEST(StartupBenchmark, FirstCompletePaintAgainstABareWindow) {
    constexpr int kRuns = 5;
    const std::string bareExe = WinePath(QV_E2E_BARE_WINDOW_EXE);
    std::vector<double> bareWindow, barePainted, readerWindow, readerPainted;
    // Taken in turn, so that a slow spell of the machine weighs on both alike.
    for (int i = 0; i < kRuns; ++i) {
        const StartupRun bare = MeasureStartup(bareExe, "Bare window");
        ASSERT_TRUE(bare.ok) << "the bare window did not come up (run " << i << ")";
        const StartupRun reader = MeasureStartup(QuorvelExe(), kReaderCaption);
        ASSERT_TRUE(reader.ok) << "Quorvel did not come up (run " << i << ")";
        bareWindow.push_back(bare.windowMs);
        barePainted.push_back(bare.paintedMs);
        readerWindow.push_back(reader.windowMs);
        readerPainted.push_back(reader.paintedMs);
    }
    const double ratio = Median(readerPainted) / Median(barePainted);
    RecordProperty("bare_window_visible_ms", Figure(Median(bareWindow)));
    RecordProperty("bare_window_painted_ms", Figure(Median(barePainted)));
    RecordProperty("quorvel_visible_ms", Figure(Median(readerWindow)));
    RecordProperty("quorvel_painted_ms", Figure(Median(readerPainted)));
    RecordProperty("painted_ratio", Figure(ratio));
    std::printf(
        "start-up, median of %d: bare window visible %s ms, painted %s ms; Quorvel visible %s ms, painted %s ms;"
        " ratio %s\n",
        kRuns, Figure(Median(bareWindow)).c_str(), Figure(Median(barePainted)).c_str(),
        Figure(Median(readerWindow)).c_str(), Figure(Median(readerPainted)).c_str(), Figure(ratio).c_str());
    for (int i = 0; i < kRuns; ++i) {
        std::printf("  run %d: bare %s / %s ms, Quorvel %s / %s ms\n", i, Figure(bareWindow[i]).c_str(),
                    Figure(barePainted[i]).c_str(), Figure(readerWindow[i]).c_str(), Figure(readerPainted[i]).c_str());
    }
}

}  // namespace
}  // namespace qv::e2e
