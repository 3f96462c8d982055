/*
 * Prepares the scene in its first frame and begins the race when the start is called. The racer
 * list collected in the first frame serves both the path manager and the later start. Either way
 * into the race initialises the racers before isStarted turns true: the tutorial within StartGame,
 * a normal race in HandleConnected.
 */
#include "race/game_controller.h"

#include <cassert>
#include <string>

#include "audio/audio_manager.h"
#include "path/path_manager.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "race/connecting_window.h"
#include "race/count_down_window.h"
#include "race/tutorial.h"
#include "racers/character.h"
#include "services/anal_helper.h"
#include "windows/win.h"

namespace starhop {

void GameController::onCreated() {
    onStart->clear();
    // The screen stays on from the start of a race to the next scene.
    platform::engine().device().keepScreenOn(false);
}

void GameController::onFirstFrame() {
    isStarted = false;
    assert(pathManager && "the race scene needs a path manager");
    pathManager->Initialize();
    // The list must be complete before the next two calls, which hand it to the path manager.
    for (Character* character : platform::engine().findComponents<Character>())
        charactersInTheSceneList.emplace_back(character);
    pathManager->SubscribeCharactersToEvents(charactersInTheSceneList);
    pathManager->SetCharactersOnTheStartPoint(charactersInTheSceneList);
    LevelIsInitialized();
    // In the tutorial the obstacles stand still until StartGame sets them moving.
    if (!Tutorial::IsActive())
        pathManager->AcvivateObstacleMotion();
}

void GameController::StartGame() {
    platform::engine().device().keepScreenOn(true);
    // A scene without an audio manager starts its race without the music.
    if (AudioManager* audio = AudioManager::instance.get())
        audio->PlayMusic(AudioManager::MusicType::MainMusic);
    AnalHelper::SendCustomEvent("EV_START", std::to_string(Win::GetWinKatka()), false);

    if (Tutorial::IsActive()) {
        // The lesson is the start signal: no countdown, no connecting.
        countDownWindow->gameObject().setActive(false);
        InitializeCharacters();
        isStarted = true;
        pathManager->AcvivateObstacleMotion();
        return;
    }

    connectionWindow->setActive(true);
    // Raised while the connecting window is already showing, a delay before the racers are
    // initialised.
    onStart->invoke();
    // Only now: appearing, the window empties its callback.
    ConnectingWindow::OnConnected->add(this, &GameController::HandleConnected);
}

void GameController::HandleConnected() {
    InitializeCharacters();
    isStarted = true;
}

void GameController::InitializeCharacters() {
    // An entry that refers to no racer is passed over.
    for (const platform::Ref<Character>& character : charactersInTheSceneList)
        if (character)
            character->Initialize();
}

}  // namespace starhop
