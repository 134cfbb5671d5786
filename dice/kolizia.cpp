#include "dice/kolizia.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "menus/nastavenia.h"

// The registration sits beside the die's in die.cpp, so that a program using dice always has both.

void kolizia::start() {
    engine::GameObject* object = gameObject();
    zvukRoll = object ? object->getComponent<engine::AudioSource>() : nullptr;
}

void kolizia::onCollision(const engine::Collision&) {
    if (zvukRoll && nastavenia::varStavHry() && nastavenia::varStavHry()->prehravatZvuky) {
        zvukRoll->play();
    }
}
