#pragma once

#include <zip.h>

namespace tamblor::sheets {

// A libzip source that reads and writes the open file `fd` in place. libzip's own file sources
// write a second temporary file of their own beside the target and rename it at the end; writing
// through the descriptor keeps a save to the one temporary file that the saver made and locked.
// The descriptor stays the caller's: freeing the source does not close it. Null on failure, with
// `error` set.
zip_source_t* descriptorZipSource(int fd, zip_error_t* error);

} // namespace tamblor::sheets
