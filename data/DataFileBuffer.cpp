/*
 * Loads a file once and drops anything shorter than the four-byte root offset, so root() never
 * reads past the end for it.
 */
#include "data/DataFileBuffer.h"

#include "platform/engine/FileUtils.h"

#include <cstdio>

DataFileBuffer::DataFileBuffer(const std::string& path)
    : bytes_(engine::FileUtils::getInstance()->getDataFromFile(path)) {
  if (bytes_.size() < sizeof(flatbuffers::uoffset_t)) {
    std::fprintf(stderr, "DataFileBuffer: data file \"%s\" is missing or empty; its tables read as empty\n",
                 path.c_str());
    bytes_.clear();
  }
}
