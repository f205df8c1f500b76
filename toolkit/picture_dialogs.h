// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include "toolkit/dialogs.h"

namespace toolkit {

// The settings of the open and save dialogs of the picture commands. The caller keeps one
// of each for the whole run and puts the chosen name back into fileName, so that the next
// use of the dialog proposes it again.

// The open dialog: drawings (*.BMP) or all files, default extension "BMP", the name "*.bmp".
FileRequest openPictureRequest(const QString& initialFolder);

// The save dialog: drawings (*.BMP) or PNG pictures (*.PNG), default extension "BMP", the
// name "functry". The extension of the chosen name decides how the picture is written.
FileRequest savePictureRequest(const QString& initialFolder);

// The name the open command uses for the name chosen in its dialog: ".BMP" is appended
// when the name holds no "." anywhere, folders included; any other name is used as it is.
QString openedPictureName(const QString& chosen);

// The name the save command writes to: ".BMP" is appended when the file's own name (the
// folders aside) holds no ".", as the save dialog adds its default extension to a name
// typed without one; any other name is used as it is.
QString savedPictureName(const QString& chosen);

}  // namespace toolkit
