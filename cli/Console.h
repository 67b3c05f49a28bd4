#pragma once

#include <QTextStream>

namespace tamblor::cli {

// Where the command line writes: standard output, standard error, and whether standard error is
// a terminal (a progress line that rewrites itself only makes sense there).
struct Console {
    QTextStream& out;
    QTextStream& err;
    bool errIsTerminal = false;
};

} // namespace tamblor::cli
