// The values the main window's handlers share: the image being edited, the window's
// flags and the current table file. One object, owned by the main window model; the
// programming runs read and write it through `MainWindow::state()`.
#pragma once

#include <cstdint>
#include <filesystem>

#include "editor/window_host.h"
#include "image/pager_image.h"

namespace pagerprog {

struct EditorState {
    // The configuration image; the single source of truth of the editor.
    PagerImage image{};

    // While true the range and channel list handlers do nothing (and clear it once).
    bool SuppressClick = false;
    // True while the controls are refreshed from an image that was just loaded or read.
    bool LoadingTable = false;
    // A frequency entry was rejected; the next Open/Save/Save As/Read/Write/Verify only
    // clears it.
    bool InputErrorPending = false;
    // True while the programmer detection runs as part of start-up.
    bool StartupDetect = false;
    // Open and Save use `TableFileName` without a dialog.
    bool OpenWithoutDialog = false;

    // Entry last picked in `cboChannel` (0 "5KHz", 1 "6.25KHz", 2 "Auto").
    int SpacingChoice = 0;
    // Channel step in kHz; 0 until the first range is selected.
    float ChannelStep = 0.0f;
    // Reference multiplier of the current range, shown as "MUTL:".
    std::uint8_t PllMultiplier = 2;

    // Raise the 1st / 2nd capcode after every good write (the "Auto Increase" boxes).
    bool AutoIncrease1 = false;
    bool AutoIncrease2 = false;
    // The last Pager command chosen.
    pagerprog::PagerCommand PagerCommand = pagerprog::PagerCommand::Read;

    // The program's directory (initial directory of the file dialogs).
    std::filesystem::path AppDir;
    // The current table file, also the target of "Save ".
    std::filesystem::path TableFileName;
};

}  // namespace pagerprog
