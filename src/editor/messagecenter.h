#pragma once
// The editor's publish-and-subscribe bus: one registry of message types and
// their receivers and one queue for the application. Sent messages reach the
// receivers at once, on the calling thread; queued ones are delivered one per
// tick of a repeating 50 ms timer on the main loop.
#include "editor/editormessage.h"

namespace MessageCenter {

// Receivers are not owned: a receiver unregisters itself before it goes away.
void registerForMessage(MessageReceiver *receiver, const Variant &messageType);
void unregisterForMessage(MessageReceiver *receiver, const Variant &messageType);
void unregisterReceiver(MessageReceiver *receiver);
// True when some receiver listens to the type (lets busy senders skip
// building messages nobody reads).
bool hasReceivers(const Variant &messageType);
bool hasRegistry();
void sendMessage(Message &message);
void queueMessage(const MessagePtr &message);

// Diagnostics for tests: messages waiting, whether the timer runs; reset
// forgets every registration and queued message.
int queuedCount();
bool queueTimerActive();
void resetForTests();

} // namespace MessageCenter
