#pragma once

// Prepares the application object before any window is made. The program is named, but given no
// display name, which Qt would append to every window's caption. It speaks Chinese whatever the
// machine's language: the default locale is Chinese (China), so the calendar of a date field and
// Qt's own widgets follow it, and Qt's own dialogs (file, print, message buttons) load their
// Chinese translations. The program's own number pictures and the ISO dates it stores do not depend
// on the locale. Returns false when Qt's translations are not installed (those dialogs then stay
// in English).
bool setUpApplication();

// Starts the program: the application object, the data module, the main window and its login chain.
int runApplication(int argc, char** argv);
