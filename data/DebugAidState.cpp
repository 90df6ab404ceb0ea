#include "data/DebugAidState.h"

#include "data/MsgpackFields.h"

void DebugAidState::initialize() { *this = DebugAidState(); }

bool DebugAidState::serialize(GameState::Packer& packer) {
  try {
    packer.pack_array(5);
    packer.pack(timeScale);
    packer.pack(rareRate);
    packer.pack(zvkRate);
    packer.pack(bannerMode);
    packer.pack(displayStats);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

bool DebugAidState::deserialize(msgpack::unpacker& unpacker) {
  DebugAidState read = *this;
  try {
    msgpack::object_handle handle;
    if (!unpacker.next(handle)) return false;
    const msgpack::object_array& fields = msgfields::asArray(handle.get());
    msgfields::read(fields, 0, read.timeScale);
    msgfields::read(fields, 1, read.rareRate);
    msgfields::read(fields, 2, read.zvkRate);
    msgfields::read(fields, 3, read.bannerMode);
    msgfields::read(fields, 4, read.displayStats);
  } catch (const std::exception&) {
    return false;
  }
  *this = read;
  return true;
}
