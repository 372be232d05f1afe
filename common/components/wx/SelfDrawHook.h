#pragma once

#include <functional>

class wxBitmap;
class wxWindow;

namespace common::components::wx {

// Lets a native control draw itself: GTK's draw signal of the control's widget shows the
// picture that render gives for the widget's size instead of GTK's own drawing. When render
// gives null (or raises), GTK draws the control as usual. Connected by the constructor,
// disconnected by the destructor or when the widget goes. GUI thread only.
class CSelfDrawHook {
public:
    // The picture to show at the top left; it may be larger than width x height.
    using Render = std::function<const wxBitmap*(int width, int height)>;

    CSelfDrawHook(wxWindow& window, Render render);
    ~CSelfDrawHook();
    CSelfDrawHook(const CSelfDrawHook&) = delete;
    CSelfDrawHook& operator=(const CSelfDrawHook&) = delete;

    // Runs the render as a draw of the widget would (for tests and for forced updates).
    const wxBitmap* renderNow(int width, int height) const;

    // The signal connection's data, freed by GTK with the connection.
    struct SConnection;
    // Called when GTK frees the connection (the widget went first).
    void forgetConnection() { m_connection = nullptr; }

private:
    SConnection* m_connection;
};

}  // namespace common::components::wx
