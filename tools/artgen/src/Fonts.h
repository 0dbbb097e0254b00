#pragma once
// The two faces of the style, loaded once from the Debian font files with FreeType and shared by
// every drawing thread (cairo locks a FreeType face while it uses it).

#include <string>

typedef struct _cairo_font_face cairo_font_face_t;

namespace artgen {

enum class Font { Display, Body };

struct FontFiles {
    std::string display = "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf";
    std::string body = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
};

// Loads both faces; throws when a file cannot be read. Call before drawing starts.
void loadFonts(const FontFiles& files);
// Releases the faces and cairo's caches; call after every surface is gone.
void releaseFonts();

cairo_font_face_t* fontFace(Font f);

}  // namespace artgen
