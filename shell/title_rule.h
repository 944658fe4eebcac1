// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quadsolve::shell {

// The application's title, made from the path of its executable, in UTF-16
// as both front-ends hold their texts: the name after the last path
// separator ("\" or "/"), cut at its first ".", every character after the
// first put through lower (the toolkit's or the system's own lower-casing;
// the first character, a surrogate pair included, keeps its case), at most
// 255 units, never ending in half a surrogate pair.
//   u"C:\\Apps\\SOLVER.EXE" -> u"Solver"
//   u"/opt/QuadEq.exe"      -> u"Quadeq"
//   u"my.solver.exe"        -> u"my"
//   u"/x/.hidden"           -> u""
using LowerCase = std::function<std::u16string(std::u16string_view)>;
std::u16string title_from_path(std::u16string_view path, const LowerCase &lower);

} // namespace quadsolve::shell
