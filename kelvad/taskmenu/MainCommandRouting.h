#pragma once
// How the task menus hand commands to the main window: a command is a wxEVT_MENU command
// event whose id is the command number (also above the range of wx menu ids). GUI thread.

class wxWindow;

// Runs the command through the window's handlers before returning; false without a window or
// when no handler took it.
bool sendMainWindowCommand(wxWindow* window, int command);
// Queues the command for the window's handlers; nothing without a window.
void postMainWindowCommand(wxWindow* window, int command);
