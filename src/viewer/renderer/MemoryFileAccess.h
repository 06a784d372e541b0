#pragma once

class QQmlEngine;

namespace kavira {

// Lets the engine's own loaders (Image and the like) read the in-memory
// files of demo mode by their locators, as they read files on disk: a
// request for a kavira-memory: locator is answered from memory, one that is
// no longer there fails as a missing file does, and every other request goes
// the usual way. The host's engine and every engine that stands in for it
// in tests are set up so.
void serveMemoryFiles(QQmlEngine &engine);

} // namespace kavira
