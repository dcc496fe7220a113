// The page's storage: the data folder (/data) lives in memory and is copied to IndexedDB
// (emscripten's IDBFS) after every frame that wrote to it, in one transaction with strict
// durability. pre.js mounts it and reads it back before the game starts.
//
// The copy's writes are asked of IndexedDB in the same task as the save that made them (the
// frame, or the quit save when the page hides or goes), and committed at once; the save is
// durable when the copy completes, a few milliseconds later. A browser gives no way to hold
// an unload for that, so a tab closed within those milliseconds may lose the last save.
//
// A refused copy (the quota, storage blocked in a private window) makes the preference
// store refuse writes, so the game shows its "Save error" and keeps the record in memory;
// what IndexedDB held stays as it was. The next copy that succeeds lifts the refusal.
#pragma once

#include <functional>
#include <string>

namespace engine {

namespace web_storage {

// The folder that is kept ("/data").
const char* DataDir();
// Whether IndexedDB could be read at start; the reason when not.
bool Available(std::string* why = nullptr);
// Starts a copy to IndexedDB when something under the folder changed since the last one
// asked for (copies may overlap: IndexedDB keeps their order; after a refusal, the next try
// copies the whole folder and waits 5 s). Cheap when nothing changed.
void Flush();
// Copies made, refused, and whether one is running (for the test hooks).
int flushes();
int refusals();
bool flushing();
// Called after a refused copy, on the main thread.
void OnRefused(std::function<void()> f);

}  // namespace web_storage

}  // namespace engine
