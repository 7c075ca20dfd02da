#pragma once

// Memory the process holds but no longer uses once its windows have drawn: heap that the
// allocator keeps after freeing, and the pages of software GL's shader compiler (LLVM) and of
// Qt's shader tools, which run only while shaders are built. Both go back to the system; a
// later shader build pages the compiler in again.
namespace IdleMemory {

struct Released {
    long compilerKiB = 0;  // resident compiler pages before minus after
};

Released release();

}  // namespace IdleMemory
