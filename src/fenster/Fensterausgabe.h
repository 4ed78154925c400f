#pragma once
// The window program's messages and sounds: installs the real QMessageBox
// behind Hinweis and QApplication::beep() behind both sounds, in place of
// the windowless defaults (standard error, silence).

void fensterausgabeEinrichten();
