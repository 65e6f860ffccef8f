#pragma once
// The fixed palette: one named colour for each use the editor, preview, sidebar, inspectors and
// template chooser share. Opaque RGB colours; nothing here can be changed by the user.

#include <QColor>

class LXColor {
public:
    static QColor source_text_color() { return rgb(0.137, 0.137, 0.137); }
    static QColor gap_source_color() { return rgb(0.75, 0.0, 0.02); }
    static QColor gap_source_hint_color() { return rgb(0.0, 0.106, 1.0); }
    static QColor gap_key_color() { return rgb(0.004, 0.533, 0.573); }
    static QColor gap_source_bgcolor() { return rgb(0.988, 0.867, 0.765); }
    static QColor gap_repeat_bgcolor() { return rgb(0.863, 0.863, 0.863); }
    static QColor sidebar_bgcolor() { return rgb(0.965, 0.965, 0.965); }
    static QColor inspector_text_color() { return rgb(0.267, 0.267, 0.267); }
    static QColor inspector_separator() { return rgb(0.871, 0.871, 0.871); }
    static QColor whiteColor() { return Qt::white; }
    static QColor blackColor() { return Qt::black; }

private:
    static QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b), 1.0f); }
};
