#pragma once
// A contact sheet: every picture of a group on a grid with its name, at one pixel per design unit,
// over a checkerboard so that transparent parts show.

#include <cairo.h>

#include <string>
#include <vector>

namespace artgen {

struct SheetEntry {
    std::string name;
    cairo_surface_t* picture = nullptr;  // at density `density`
    double width = 0, height = 0;        // design units
};

// `zoom` = sheet pixels per design unit (1 for the build's sheets; larger for a close look).
void writeContactSheet(const std::string& path, const std::string& title,
                       const std::vector<SheetEntry>& entries, double density, double zoom = 1);

}  // namespace artgen
