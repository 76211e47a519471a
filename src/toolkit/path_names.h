// Names of files: forcing an extension and the bare name. "/" separates
// folders; in names a user types, "\" and ":" also end a folder or drive part,
// so "a:abc" and "sub\abc" both have the bare name "abc".
#pragma once
#include <string>
#include <string_view>

namespace tk {

// Where the name proper begins: just after its last "/", "\" or ":".
size_t NameStart(std::string_view path);

// The name with its extension made `extension` (given without its dot): an
// extension that already reads so in any case stays as it is; another one,
// from the name's last "." on, is replaced; a name without one gets it
// appended. An empty name stays empty.
std::string ForceExtension(std::string_view path, std::string_view extension);

// The part of a path after its folder or drive part, up to its first ".".
std::string BareName(std::string_view path);

// A typed name as a path here: a drive part ("a:") is dropped, since there
// are no drives, with the root folder of that drive ("a:\x" is "x"), and
// "\" becomes "/".
std::string TypedPath(std::string_view typed);

}  // namespace tk
