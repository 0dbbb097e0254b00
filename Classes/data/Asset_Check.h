#pragma once
// `--check-assets DIR`: every rule the game's loaders hold its content files to, run over one
// asset folder, each fault one line (file, place, field, value and allowed range, or the parse
// error with its line). What a modder runs before sharing a level.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

class Asset_Check {
  public:
    // The files the title screen needs: a folder without them is not the game's (the source
    // folder before its pictures are made, an empty folder).
    static const std::vector<std::string>& First_Screen_Files();
    // Every fault of the folder, in file order; empty when every rule holds. Reads through the
    // game's own loaders with `dir` as the asset root (the root is left there).
    static std::vector<std::string> Faults(const std::filesystem::path& dir);
    // Prints each fault and a last line to `out`; 0 when there is none, 1 otherwise.
    static int Run(const std::filesystem::path& dir, std::ostream& out);
};
