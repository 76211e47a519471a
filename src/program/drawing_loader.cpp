// The program's drawing functions: zr-drawing.so, loaded when the program
// first draws. It is looked for where an installation puts it (the library
// folder, found from the program's own folder) and then beside the program
// (a build folder); only there, never on a path the environment names.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures/drawing.h"

#ifndef ZR_DRAWING_FROM_PROGRAM
#define ZR_DRAWING_FROM_PROGRAM "../lib/zr"
#endif

namespace zr {
namespace {

constexpr const char* kModuleName = "zr-drawing.so";
constexpr const char* kEntryName = "zr_drawing_functions";

struct LoadedDrawing {
  const DrawingFunctions* functions = nullptr;
  std::string error;
};

// The folder of the running program, or "" when the system does not say.
std::string ProgramFolder() {
  std::vector<char> path(4096);
  const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
  if (length <= 0 || static_cast<size_t>(length) >= path.size()) return {};
  std::string program(path.data(), static_cast<size_t>(length));
  return program.substr(0, program.rfind('/'));
}

bool Exists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

LoadedDrawing FromModule(const std::string& path) {
  LoadedDrawing loaded;
  // Kept loaded for the rest of the run: the fonts and caches it sets up
  // live as long as the program.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module) {
    const char* why = ::dlerror();
    loaded.error = why ? why : path + ": cannot be loaded";
    return loaded;
  }
  using Entry = const DrawingFunctions* (*)();
  const auto entry = reinterpret_cast<Entry>(::dlsym(module, kEntryName));
  const DrawingFunctions* functions = entry ? entry() : nullptr;
  if (!functions || functions->interface != DrawingInterface() || !functions->picture || !functions->printedPages) {
    loaded.error = path + " belongs to another build of zr";
    return loaded;
  }
  loaded.functions = functions;
  return loaded;
}

LoadedDrawing LoadDrawing() {
  const std::string folder = ProgramFolder();
  if (folder.empty()) return {nullptr, std::string("the drawing module cannot be found: ") + std::strerror(errno)};
  // The library folder first: a build folder holds no such folder.
  const std::string installed =
      (std::filesystem::path(folder) / ZR_DRAWING_FROM_PROGRAM / kModuleName).lexically_normal().string();
  const std::string beside = folder + "/" + kModuleName;
  for (const std::string& path : {installed, beside}) {
    if (Exists(path)) return FromModule(path);
  }
  return {nullptr, std::string("the drawing module ") + kModuleName + " is missing (looked for " + installed +
                       " and " + beside + ")"};
}

}  // namespace

const DrawingFunctions* Drawing(std::string& error) {
  static const LoadedDrawing loaded = LoadDrawing();
  if (!loaded.functions) error = loaded.error;
  return loaded.functions;
}

}  // namespace zr
