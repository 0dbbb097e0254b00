/*
 * Keeps one cairo font face per Font value in file-wide state, filled by loadFonts, read by
 * fontFace and emptied by releaseFonts. fontFace throws while its face is not loaded, and loading
 * again after a release works because all pointers are reset.
 */
#include "Fonts.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace artgen {

namespace {

FT_Library g_lib = nullptr;
// Indexed by Font: 0 is Display, 1 is Body.
cairo_font_face_t* g_faces[2] = {nullptr, nullptr};
const cairo_user_data_key_t g_faceKey{};

cairo_font_face_t* open(const std::string& path) {
    FT_Face face = nullptr;
    if (FT_New_Face(g_lib, path.c_str(), 0, &face) != 0) throw std::runtime_error("cannot load font " + path);
    cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
    // The FreeType face lives exactly as long as cairo's face.
    cairo_font_face_set_user_data(cf, &g_faceKey, face,
                                  [](void* p) { FT_Done_Face(static_cast<FT_Face>(p)); });
    return cf;
}

}  // namespace

void loadFonts(const FontFiles& files) {
    if (!g_lib && FT_Init_FreeType(&g_lib) != 0) throw std::runtime_error("FreeType did not start");
    // Filled slots are skipped, so a repeated call loads nothing twice.
    if (!g_faces[0]) g_faces[0] = open(files.display);
    if (!g_faces[1]) g_faces[1] = open(files.body);
}

void releaseFonts() {
    for (auto*& f : g_faces) {
        if (f) cairo_font_face_destroy(f);
        f = nullptr;
    }
    // Drops cairo's font caches, which hold the last references to the faces.
    cairo_debug_reset_static_data();
    // Must come last: freeing a face calls FT_Done_Face, which needs the library still running.
    if (g_lib) FT_Done_FreeType(g_lib);
    g_lib = nullptr;
}

cairo_font_face_t* fontFace(Font f) {
    cairo_font_face_t* face = g_faces[static_cast<int>(f)];
    if (!face) throw std::runtime_error("fonts are not loaded");
    return face;
}

}  // namespace artgen
