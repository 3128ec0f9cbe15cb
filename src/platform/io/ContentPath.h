#pragma once
// Content paths: relative to the assets root, '/'-separated, never leaving the root. Every
// reference and cache key uses the one written form, so "data/../data/x.json" and
// "data/x.json" name the same asset.

#include <string>

namespace chimera {

/// Checks a content path and gives its written form (no empty, "." or ".." parts); false with
/// what is wrong in error.
bool NormalizeContentPath(const std::string& path, std::string& normalized, std::string& error);

/// The file on disk for a normalized content path; false with error when it does not exist, is
/// not a regular file or lies outside the root (through a symbolic link, say).
bool LocateContentFile(const std::string& assetsRoot, const std::string& normalized, std::string& file,
                       std::string& error);

}  // namespace chimera
