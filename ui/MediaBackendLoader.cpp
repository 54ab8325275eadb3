#include <dlfcn.h>

#include "ui/MediaBackend.h"

const MediaBackend* LoadMediaBackend(QString* error) {
  static const MediaBackend* backend = nullptr;
  if (backend) return backend;
  // Called from the program itself, dlopen() searches the program's run
  // path: the library's folder in the build tree, <libdir>/ranvel relative
  // to the installed program. A test program that links the library finds
  // it already loaded.
  void* library = dlopen("libranvel_media.so", RTLD_NOW | RTLD_LOCAL);
  using Entry = const MediaBackend* (*)();
  auto entry = library ? reinterpret_cast<Entry>(dlsym(library, "RanvelMediaBackend")) : nullptr;
  if (!entry) {
    if (error) *error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  backend = entry();
  return backend;
}
