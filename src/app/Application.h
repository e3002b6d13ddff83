#pragma once

// Starts the program: the application object, the data module, the main window and its login chain.
int runApplication(int argc, char** argv);
