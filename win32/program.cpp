#include "win32/program.h"

#include "reader/clip_slots.h"
#include "reader/clip_state.h"
#include "reader/stored_form.h"
#include "win32/embedded.h"
#include "win32/resource_ids.h"

namespace qv::win32 {

namespace {

HICON LoadProgramIcon(int size) {
    return static_cast<HICON>(
        LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_QUORVEL), IMAGE_ICON, size, size, LR_SHARED));
}

constexpr const char* kPictureNames[kPictureCount] = {"Image1", "Image2", "Image3", "Image4", "Image5", "Image6"};

}  // namespace

Program::Program() = default;

Program::~Program() = default;

bool Program::Start() {
    bigIcon_ = LoadProgramIcon(GetSystemMetrics(SM_CXICON));
    smallIcon_ = LoadProgramIcon(GetSystemMetrics(SM_CXSMICON));

    // The reader window's stored data: the clip slots' streams and the six pictures. A damaged store leaves
    // slots silent and pictures blank; it never stops the book.
    stored_ = ReadStoredForm(EmbeddedData(IDR_STORED_FORM));

    ReaderWindow::PictureFiles pictures{};
    if (stored_) {
        for (int i = 0; i < kPictureCount; ++i) {
            pictures[i] = stored_->PictureFile(kPictureNames[i]).value_or(std::span<const std::uint8_t>{});
        }
    }
    if (!form1_.Create(reader_, pictures, bigIcon_, smallIcon_)) {
        return false;
    }
    for (const ClipSlotRecord& record : kClipSlots) {
        auto slot = std::make_unique<ClipSlot>(playback_);
        const auto stream = stored_ ? stored_->ClipStream(record.controlName) : std::nullopt;
        if (stream) {
            ReadClipState(*slot, *stream);
        }
        slots_[static_cast<int>(record.id)] = std::move(slot);
    }

    reader_.InitReaderState();

    form1_.Show();
    form1_.FocusFirstButton();
    return true;
}

int Program::Run() {
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (PreTranslate(msg)) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

// Keyboard use of the forms: Tab and Shift+Tab move the focus through the buttons, and Enter on the focused
// button clicks it (no button is the default one, so Enter anywhere else does nothing).
bool Program::PreTranslate(MSG& msg) {
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root == nullptr || (root != form1_.Handle() && (form2_ == nullptr || root != form2_->Handle()))) {
        return false;
    }
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN) {
        HWND focus = GetFocus();
        char cls[16] = {};
        if (focus != nullptr && GetParent(focus) == root && GetClassNameA(focus, cls, sizeof cls) > 0 &&
            lstrcmpiA(cls, "BUTTON") == 0) {
            SendMessageA(root, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED),
                         reinterpret_cast<LPARAM>(focus));
            return true;
        }
    }
    return IsDialogMessageA(root, &msg) != FALSE;
}

void Program::SetLabelText(TextLabel label, std::string_view text) {
    form1_.SetLabelText(label, text);
}

void Program::SetLabelColour(TextLabel label, Colour colour) {
    // The book's colour value and a COLORREF share one layout: red in the lowest byte.
    form1_.SetLabelColour(label, static_cast<COLORREF>(colour));
}

void Program::SetPictureVisible(qv::Picture picture, bool visible) {
    form1_.SetPictureVisible(picture, visible);
}

void Program::Play(ClipSlotId slot) {
    // Reached the way the book's controls were reached: a late-bound call by member id, result discarded.
    if (const auto& target = slots_[static_cast<int>(slot)]) {
        target->Invoke(ClipSlot::kPlayDispId);
    }
}

HelpWindow& Program::EnsureForm2() {
    if (form2_ == nullptr) {
        form2_ = std::make_unique<HelpWindow>();
        const std::span<const std::uint8_t> rtf = EmbeddedData(IDR_HELP_DOCUMENT);
        form2_->Create(help_, std::string_view(reinterpret_cast<const char*>(rtf.data()), rtf.size()), bigIcon_,
                       smallIcon_);
    }
    return *form2_;
}

void Program::Show(FormId form) {
    if (form == FormId::Form1) {
        form1_.Show();
    } else {
        EnsureForm2().Show();
    }
}

void Program::Hide(FormId form) {
    if (form == FormId::Form1) {
        form1_.Hide();
    } else if (form2_ != nullptr) {
        form2_->Hide();
    }
}

void Program::EndProgram() {
    // Each slot stops the sound before its clip block goes, so nothing plays from freed memory.
    for (auto& slot : slots_) {
        slot.reset();
    }
    ExitProcess(0);
}

}  // namespace qv::win32
