#pragma once

// The commands of the disc-image page that start a disc-image project: the page marks in the
// application that the project to come is started from it before the main window dispatches
// the command as usual.
bool IsImageProjectCommand(int command);
