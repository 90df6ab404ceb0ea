#pragma once
// A pre-pass over a msgpack stream from outside input. msgpack-c allocates room for every element of
// an array or map as soon as it reads the header, so nested headers that each claim nearly the whole
// stream multiply the memory asked for. Every claimed element needs at least one byte, so a container
// whose elements cannot fit in the bytes left can never complete: the stream is cut before the
// top-level object that holds it. A cut-off object reads as an incomplete one, exactly as msgpack-c
// treats it, but nothing is allocated for it; the memory of what remains is bounded by the stream's size.

#include <cstddef>
#include <cstdint>

#include <msgpack.hpp>

namespace msgscan {

// Length of the prefix to hand to the unpacker. Where msgpack-c itself refuses a header (a count over
// the limit, nesting over the depth, a malformed byte), scanning stops and the whole stream is handed
// on, so the unpacker reports the error as it would have.
size_t completePrefixLength(const uint8_t* data, size_t size, const msgpack::unpack_limit& limit);

}  // namespace msgscan
