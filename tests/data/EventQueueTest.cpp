/*
 * Checks the event queue by the handler calls it makes: their order, blocking, restarting, saving
 * and restoring. Events are queued by name with text arguments; process starts the next one, and
 * the handler's return value decides whether it stays current until finishEvent. Probe supplies
 * one handler for each outcome, while some tests register their own to act on the queue from
 * inside. Saving and restoring go through EventQueueSerializedData, whose entries carry a
 * persistent mark.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/EventQueue.h"

namespace {

using Args = std::vector<std::string>;

// A queue with handlers that record their calls; "stay" events remain in progress.
struct Probe {
  EventQueue queue;
  std::vector<std::string> calls;

  Probe() {
    for (const char* name : {"quick", "stay"}) {
      const bool stays = std::string(name) == "stay";
      // The handler keeps this, so a Probe must stay where it was built. A call is recorded as the
      // name and its arguments: "stay" with "a" and "b" gives "stay:a:b".
      queue.registerEventType(name, [this, name, stays](EventQueue&, const Args& args) {
        std::string call = name;
        for (const auto& a : args) call += ":" + a;
        calls.push_back(call);
        // True leaves the event current and blocks the queue; false finishes it on return.
        return stays;
      });
    }
  }
};

TEST(EventQueueTest, StartsOneEventPerProcessCall) {
  Probe p;
  // A name without a handler is refused when queued, even as a persistent event, so the queue
  // stays idle.
  p.queue.enqueue("unknown", {"x"}, true);
  EXPECT_TRUE(p.queue.isIdle());

  p.queue.enqueue("quick", {"1"}, false);
  p.queue.enqueue("quick", {"2"}, false);
  // Queued last but placed before "1" and "2", so it has to run first.
  p.queue.enqueueToFront("quick", {"0"}, false);
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"quick:0"}));
  EXPECT_FALSE(p.queue.isIdle());
  p.queue.process();
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"quick:0", "quick:1", "quick:2"}));
  EXPECT_TRUE(p.queue.isIdle());
}

TEST(EventQueueTest, AnEventInProgressBlocksUntilFinished) {
  Probe p;
  p.queue.finishEvent();  // nothing current: no effect
  p.queue.enqueue("stay", {}, false);
  p.queue.enqueue("quick", {}, false);
  p.queue.process();
  // Finds "stay" still current and must not start "quick".
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"stay"}));
  ASSERT_NE(p.queue.getCurrentEvent(), nullptr);
  p.queue.finishEvent(p.queue.getCurrentEvent());
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"stay", "quick"}));
  EXPECT_TRUE(p.queue.isIdle());
}

TEST(EventQueueTest, PuttingTheCurrentEventBackRestartsItWithTheNewHandler) {
  Probe p;
  p.queue.enqueue("stay", {"a", "b"}, true);
  p.queue.process();
  p.queue.putCurrentEventBack();
  EXPECT_EQ(p.queue.getCurrentEvent(), nullptr);
  EXPECT_FALSE(p.queue.isIdle());
  Args seen;
  // Registering a known name again replaces its handler. The event that was put back runs with the
  // new one and its old arguments.
  p.queue.registerEventType("stay", [&](EventQueue&, const Args& args) {
    seen = args;
    return false;
  });
  p.queue.process();
  EXPECT_EQ(seen, (Args{"a", "b"}));
  EXPECT_TRUE(p.queue.isIdle());
}

TEST(EventQueueTest, HandlersMayFinishAndQueueFromInside) {
  EventQueue queue;
  std::vector<std::string> calls;
  queue.registerEventType("chain", [&](EventQueue& q, const Args& args) {
    calls.push_back(args.at(0));
    // The event ends itself here, so the true returned below must not make it current again.
    // Otherwise "second" would never start and the queue would not become idle.
    q.finishEvent();
    if (args.at(0) == "first") q.enqueue("chain", {"second"}, false);
    return true;  // already finished by itself
  });
  queue.enqueue("chain", {"first"}, false);
  queue.process();
  queue.process();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(queue.isIdle());
}

TEST(EventQueueTest, AHandlerThatStartsTheNextEventLeavesItCurrent) {
  Probe p;
  p.queue.registerEventType("handover", [&](EventQueue& q, const Args&) {
    q.finishEvent();
    q.process();  // starts "stay"
    // By now "stay" is the current event. The false belongs to "handover" and must not finish its
    // successor.
    return false;
  });
  p.queue.enqueue("handover", {}, false);
  p.queue.enqueue("stay", {"next"}, false);
  p.queue.process();
  ASSERT_NE(p.queue.getCurrentEvent(), nullptr);
  EXPECT_EQ(p.queue.getCurrentEvent()->name, "stay");
  p.queue.enqueue("quick", {}, false);
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"stay:next"}));  // still blocked by "stay"
}

TEST(EventQueueTest, OnlyPersistentEntriesAreSavedCurrentFirst) {
  Probe p;
  p.queue.enqueue("stay", {"cur"}, true);
  p.queue.enqueue("quick", {"temp"}, false);
  p.queue.enqueue("quick", {"kept"}, true);
  p.queue.process();  // "stay:cur" is current and persistent
  EventQueue::EventQueueSerializedData data;
  // Left in to show that serialize replaces the contents; appending would give three entries
  // instead of two.
  data.entries.push_back({"stale", {}, true});
  p.queue.serialize(data);
  ASSERT_EQ(data.entries.size(), 2u);
  EXPECT_EQ(data.entries[0].name, "stay");
  EXPECT_EQ(data.entries[1].arguments, Args{"kept"});

  // A non-persistent current event is not saved.
  Probe q;
  q.queue.enqueue("stay", {}, false);
  q.queue.enqueue("quick", {"kept"}, true);
  q.queue.process();
  q.queue.serialize(data);
  ASSERT_EQ(data.entries.size(), 1u);
  EXPECT_EQ(data.entries[0].arguments, Args{"kept"});

  Probe restored;
  // Restoring replaces what was queued, so this entry must never run.
  restored.queue.enqueue("quick", {"dropped"}, false);
  // The entry is marked as not persistent, yet it comes back persistent, as the next save shows.
  restored.queue.deserialize({{{"quick", {"kept"}, false}}});
  EXPECT_FALSE(restored.queue.isIdle());
  ASSERT_EQ(restored.queue.getQueuedCount(), 1u);
  restored.queue.serialize(data);
  EXPECT_TRUE(data.entries.at(0).persistent);
  restored.queue.process();
  EXPECT_EQ(restored.calls, (std::vector<std::string>{"quick:kept"}));
}

TEST(EventQueueTest, RestoredEntryWithoutAHandlerIsDroppedAndDoesNotBlock) {
  Probe p;
  // Restored entries are not checked against the handlers on the way in, unlike enqueue. The first
  // process call uses itself up dropping "gone", and only the second starts "quick".
  p.queue.deserialize({{{"gone", {"1"}, true}, {"quick", {"next"}, true}}});
  p.queue.process();  // drops "gone"
  EXPECT_EQ(p.queue.getCurrentEvent(), nullptr);
  p.queue.process();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"quick:next"}));
  EXPECT_TRUE(p.queue.isIdle());

  p.queue.deserialize({{{"gone", {}, true}}});
  p.queue.process();
  EXPECT_TRUE(p.queue.isIdle());
}

TEST(EventQueueTest, RemoveAllEventsKeepsTheCurrentOne) {
  Probe p;
  p.queue.enqueue("stay", {}, false);
  p.queue.enqueue("quick", {}, false);
  p.queue.process();
  p.queue.removeAllEvents();
  EXPECT_EQ(p.queue.getQueuedCount(), 0u);
  EXPECT_NE(p.queue.getCurrentEvent(), nullptr);
  EXPECT_FALSE(p.queue.isIdle());
}

TEST(EventQueueTest, ARestoredQueueKeepsAtMostItsLimit) {
  Probe probe;
  EventQueue::EventQueueSerializedData data;
  // Makes 256 + 44 = 300 entries. Both numbers are also written out in the log text below, which
  // has to follow a change of the limit.
  for (size_t i = 0; i < EventQueue::MaxRestoredEntries + 44; ++i) {
    data.entries.push_back({"quick", {std::to_string(i)}, true});
  }
  testing::internal::CaptureStderr();
  probe.queue.deserialize(data);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(probe.queue.getQueuedCount(), EventQueue::MaxRestoredEntries);
  EXPECT_NE(log.find("300 queued events; keeping the first 256"), std::string::npos) << log;
  probe.queue.process();
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"quick:0"}));

  // A restore within the limit keeps every entry and logs nothing.
  data.entries.resize(EventQueue::MaxRestoredEntries);
  testing::internal::CaptureStderr();
  // 255 entries are still queued from the first restore, so a count of 256 also shows that they
  // were replaced and not added to.
  probe.queue.deserialize(data);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(probe.queue.getQueuedCount(), EventQueue::MaxRestoredEntries);
}

}  // namespace
