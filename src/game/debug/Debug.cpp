// The one-time binding of Debug to the scene's DebugFile.
#include "game/debug/Debug.h"

#include "engine/core/ObjectStore.h"
#include "engine/platform/Application.h"

engine::Ref<DebugFile> Debug::_debugFile;
bool Debug::_bound = false;

DebugFile* Debug::Target() {
    // Looked for once: a debug object that appears later is deliberately not picked up.
    if (!_bound) {
        _bound = true;
        _debugFile = engine::Ref<DebugFile>(engine::ObjectStore::FindObjectOfType<DebugFile>());
    }
    return engine::Application::isPlaying() ? _debugFile.get() : nullptr;
}

void Debug::ForgetDebugFileForTests() {
    _bound = false;
    _debugFile.reset();
}
