// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace quadsolve::shell::qt {

// The application's title, made from the path of its executable by the
// rule of title_rule.h, with Qt's lower-casing: the name after the last
// path separator, cut at its first ".", every character after the first
// lower-cased (the first keeps its case), at most 255 characters.
//   title_from_path("C:\\Apps\\SOLVER.EXE")  -> "Solver"
//   title_from_path("/opt/QuadEq.exe")       -> "Quadeq"
//   title_from_path("my.solver.exe")         -> "my"
//   title_from_path("/usr/bin/quadsolve")    -> "quadsolve"
QString title_from_path(const QString &path);

} // namespace quadsolve::shell::qt
