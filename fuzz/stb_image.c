/* The fuzz build's own copy of the PNG reader and writer of libstb, compiled from the
   same headers with the project's instrumentation (coverage, ASan, UBSan): the system's
   library is not instrumented, so the fuzzer would see nothing inside the decoder. The
   harnesses link this object, and the engine's calls bind to it. */
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
