#include "common/components/wx/SelfDrawHook.h"

#include <gtk/gtk.h>
#include <wx/bitmap.h>
#include <wx/window.h>

#include "vanto/core/Exception.h"
#include "vanto/data/Log.h"

namespace common::components::wx {

// Lives as long as the widget's signal connection: freed by GTK when the handler is
// disconnected or the widget is destroyed.
struct CSelfDrawHook::SConnection {
    Render render;
    GtkWidget* widget = nullptr;
    gulong handler = 0;
    CSelfDrawHook* owner = nullptr;
};

namespace {

void logDrawError(const char* what) {
    vanto::getLogManager()->error(
        vanto::String(u"common.components.wx"),
        vanto::String(u"drawing a bitmap control failed: ") + vanto::String::fromUTF8Bytes(what));
}

}  // namespace

extern "C" {

static gboolean onSelfDraw(GtkWidget* widget, cairo_t* cairo, gpointer data) {
    auto* connection = static_cast<CSelfDrawHook::SConnection*>(data);
    try {
        const int width = gtk_widget_get_allocated_width(widget);
        const int height = gtk_widget_get_allocated_height(widget);
        const wxBitmap* picture = connection->render(width, height);
        if (picture == nullptr || !picture->IsOk()) {
            return FALSE;
        }
        cairo_save(cairo);
        gdk_cairo_set_source_pixbuf(cairo, picture->GetPixbuf(), 0, 0);
        cairo_rectangle(cairo, 0, 0, width, height);
        cairo_fill(cairo);
        cairo_restore(cairo);
        return TRUE;
    } catch (const vanto::CException& error) {
        logDrawError(error.getMessage().toStdString().c_str());
    } catch (const std::exception& error) {
        logDrawError(error.what());
    } catch (...) {
        logDrawError("unknown error");
    }
    return FALSE;
}

static void onConnectionFreed(gpointer data, GClosure*) {
    auto* connection = static_cast<CSelfDrawHook::SConnection*>(data);
    if (connection->owner != nullptr) {
        connection->owner->forgetConnection();
    }
    delete connection;
}

}  // extern "C"

CSelfDrawHook::CSelfDrawHook(wxWindow& window, Render render)
    : m_connection(new SConnection{std::move(render), window.GetHandle(), 0, this}) {
    m_connection->handler =
        g_signal_connect_data(m_connection->widget, "draw", G_CALLBACK(onSelfDraw), m_connection,
                              onConnectionFreed, GConnectFlags(0));
}

CSelfDrawHook::~CSelfDrawHook() {
    if (m_connection != nullptr) {
        SConnection* connection = m_connection;
        connection->owner = nullptr;
        g_signal_handler_disconnect(connection->widget, connection->handler);
    }
}

const wxBitmap* CSelfDrawHook::renderNow(int width, int height) const {
    return m_connection != nullptr ? m_connection->render(width, height) : nullptr;
}

}  // namespace common::components::wx
