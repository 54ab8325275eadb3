#include <dlfcn.h>
#include <link.h>

#include <QByteArray>
#include <vector>

#include "ui/MediaBackend.h"

namespace {

constexpr char kLibrary[] = "libranvel_media.so";

// Opens the library from the folders the program's own dependencies are
// looked up in (its run path, with $ORIGIN expanded: the build folder, or
// <libdir>/ranvel beside the installed program), by absolute path. A plain
// dlopen() of the bare name would search the run path of whatever calls it,
// and a sanitizer's runtime intercepts dlopen() and becomes that caller.
void* OpenFromProgramSearchPath() {
  void* program = dlopen(nullptr, RTLD_LAZY);
  if (!program) return nullptr;
  Dl_serinfo size;
  void* library = nullptr;
  if (dlinfo(program, RTLD_DI_SERINFOSIZE, &size) == 0 && size.dls_size >= sizeof(Dl_serinfo)) {
    std::vector<char> buffer(size.dls_size);
    auto* info = reinterpret_cast<Dl_serinfo*>(buffer.data());
    info->dls_size = size.dls_size;
    info->dls_cnt = size.dls_cnt;
    if (dlinfo(program, RTLD_DI_SERINFO, info) == 0) {
      for (unsigned i = 0; i < info->dls_cnt && !library; ++i) {
        const QByteArray path = QByteArray(info->dls_serpath[i].dls_name) + '/' + kLibrary;
        library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
      }
    }
  }
  dlclose(program);
  return library;
}

}  // namespace

const MediaBackend* LoadMediaBackend(QString* error) {
  static const MediaBackend* backend = nullptr;
  if (backend) return backend;
  // A test program that links the library finds it already loaded.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
  if (!library) library = OpenFromProgramSearchPath();
  if (!library) library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);  // for its error text
  using Entry = const MediaBackend* (*)();
  auto entry = library ? reinterpret_cast<Entry>(dlsym(library, "RanvelMediaBackend")) : nullptr;
  if (!entry) {
    if (error) *error = QString::fromLocal8Bit(dlerror());
    return nullptr;
  }
  backend = entry();
  return backend;
}
