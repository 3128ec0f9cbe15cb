/*
 * Gives the reflection text names for the body parts, the level, the screens and the small
 * effects, so that their fields and methods can be reached by name. A single function runs one
 * chain of calls per type: assets and components state their base, plain records state none, and
 * the enumeration lists a text for each value. The compiler checks the member pointers but not the
 * strings beside them, so a renamed member keeps its old text name until that is changed by hand.
 * Engine overrides such as Body::Awake and BlobShadow::LateUpdate are not listed.
 */
#include "flow/FlowTypes.h"

#include "flow/AwakeEvents.h"
#include "flow/BlobShadow.h"
#include "flow/Body.h"
#include "flow/GameAnalytics.h"
#include "flow/HapticCue.h"
#include "flow/LevelLabel.h"
#include "flow/LevelManager.h"
#include "flow/LoadingSceneManager.h"
#include "flow/ModalPanel.h"
#include "flow/PauseMenu.h"
#include "flow/PlayAnimationFX.h"
#include "flow/PopEffect.h"
#include "flow/PopNumber.h"
#include "flow/Rotate.h"
#include "flow/SetSortingOrder.h"
#include "flow/ShowUnlockedPart.h"
#include "flow/SoundCue.h"
#include "flow/SwitchLabel.h"
#include "flow/TapTrigger.h"
#include "flow/TrackProgress.h"
#include "flow/TutorialCue.h"
#include "flow/TutorialHand.h"
#include "flow/UIManager.h"
#include "flow/UIMessage.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"

namespace chimera {

void RegisterFlowTypes() {
  // Each text is paired with its enumerator by name and not by position, so reordering the
  // enumeration cannot shift a text onto another part. A new enumerator needs its own pair here,
  // and the compiler does not notice when it is left out.
  ReflectEnum<PartType>("PartType", {{"LEG", PartType::LEG},
                                     {"HAND", PartType::HAND},
                                     {"HEAD", PartType::HEAD},
                                     {"TORSO", PartType::TORSO},
                                     {"OTHERS", PartType::OTHERS}});
  // The base is Asset, so a part is an object of its own and not something attached to a scene
  // node. SimpleBodyData::body and Body::ActivateBody both refer to a part through this type.
  Reflect<BodyPart>("BodyPart")
      .Base<Asset>()
      .Field<&BodyPart::partType>("partType")
      .Field<&BodyPart::partName>("partName");
  Reflect<BodyObject>("BodyObject")
      .Base<Asset>()
      .Field<&BodyObject::unlockedParts>("unlockedParts")
      .Field<&BodyObject::bodyUsed>("bodyUsed")
      .Field<&BodyObject::legUsed>("legUsed")
      .Field<&BodyObject::handUsed>("handUsed")
      .Field<&BodyObject::headUsed>("headUsed")
      .Field<&BodyObject::otherParts>("otherParts");
  Reflect<Level>("Level")
      .Base<Component>()
      .Field<&Level::bodyHolders>("bodyHolders")
      .Field<&Level::legHolders>("legHolders")
      .Field<&Level::handHolders>("handHolders")
      .Field<&Level::headHolders>("headHolders")
      .Field<&Level::extraPartsHolders>("extraPartsHolders")
      .Field<&Level::mainBody>("mainBody")
      .Field<&Level::mainReferenceBody>("mainReferenceBody")
      .Field<&Level::mainBodyHolder>("mainBodyHolder");
  // No base is stated, because LevelData is a plain record, unlike the component Level above. Its
  // field shares the name level with one of LevelManager; the two stay apart because each chain
  // describes its own type.
  Reflect<LevelData>("LevelData").Field<&LevelData::level>("level").Field<&LevelData::partObject>("partObject");
  // The element type of Body::simpleBodyDatas. Several entries may name the same part: if two of
  // three entries hold the requested body, ActivateBody shows the objects of both.
  Reflect<SimpleBodyData>("SimpleBodyData").Field<&SimpleBodyData::body>("body").Field<&SimpleBodyData::part>("part");
  // The field button is looked up on the same object when the template is created, so
  // simpleBodyDatas is the field to fill in data.
  Reflect<Body>("Body")
      .Base<Component>()
      .Field<&Body::simpleBodyDatas>("simpleBodyDatas")
      .Field<&Body::button>("button")
      .Method<&Body::ActivateBody>("ActivateBody");

  // The bare method pointers work only while none of these methods is overloaded; a second form of
  // one would need a cast, as the life setters of UIManager do. SliderStopped receives the final
  // punch charge, already held between 0 and 1, and it runs before the punch panel is hidden,
  // which is put off by one second. CheckLevelCatalogue is a free function attached to this type
  // and not one of its methods.
  Reflect<LevelManager>("LevelManager")
      .Base<Component>()
      .Field<&LevelManager::levels>("levels")
      .Field<&LevelManager::finalCamera>("finalCamera")
      .Field<&LevelManager::damage>("damage")
      .Field<&LevelManager::bodyObject>("bodyObject")
      .Field<&LevelManager::legObject>("legObject")
      .Field<&LevelManager::handObject>("handObject")
      .Field<&LevelManager::headObject>("headObject")
      .Field<&LevelManager::showUnlocked>("showUnlocked")
      .Field<&LevelManager::GameLose>("GameLose")
      .Field<&LevelManager::GameWin>("GameWin")
      .Field<&LevelManager::EnemyFightState1>("EnemyFightState1")
      .Field<&LevelManager::EnemyFightState2>("EnemyFightState2")
      .Field<&LevelManager::EnemyGotHit>("EnemyGotHit")
      .Field<&LevelManager::PlayerGotHit>("PlayerGotHit")
      .Field<&LevelManager::lastPunch>("lastPunch")
      .Field<&LevelManager::lastBlow>("lastBlow")
      .Field<&LevelManager::playerLife>("playerLife")
      .Field<&LevelManager::enemyLife>("enemyLife")
      .Field<&LevelManager::gameover>("gameover")
      .Field<&LevelManager::currentLevel>("currentLevel")
      .Field<&LevelManager::level>("level")
      .Method<&LevelManager::ShowNextUnlockedPart>("ShowNextUnlockedPart")
      .Method<&LevelManager::ReloadScene>("ReloadScene")
      .Method<&LevelManager::PlayerReachedEnd>("PlayerReachedEnd")
      .Method<&LevelManager::DamageEnemy>("DamageEnemy")
      .Method<&LevelManager::DamagePlayer>("DamagePlayer")
      .Method<&LevelManager::GameOver>("GameOver")
      .Method<&LevelManager::SliderStopped>("SliderStopped")
      .Method<&LevelManager::EnemyReachedEnd>("EnemyReachedEnd")
      .Check<&CheckLevelCatalogue>();

  // The names bodyObject, legObject, handObject and headObject are also registered for
  // LevelManager. They are separate members of two types, so setting one through this chain does
  // not set its namesake there.
  Reflect<ShowUnlockedPart>("ShowUnlockedPart")
      .Base<Component>()
      .Field<&ShowUnlockedPart::m_panel>("m_panel")
      .Field<&ShowUnlockedPart::m_camera>("m_camera")
      .Field<&ShowUnlockedPart::m_objectHolder>("m_objectHolder")
      .Field<&ShowUnlockedPart::m_nameLabel>("m_nameLabel")
      .Field<&ShowUnlockedPart::bodyObject>("bodyObject")
      .Field<&ShowUnlockedPart::legObject>("legObject")
      .Field<&ShowUnlockedPart::handObject>("handObject")
      .Field<&ShowUnlockedPart::headObject>("headObject")
      .Field<&ShowUnlockedPart::currentItem>("currentItem")
      .Field<&ShowUnlockedPart::headAndBodyOffset>("headAndBodyOffset")
      .Field<&ShowUnlockedPart::handAndLegOffset>("handAndLegOffset")
      .Method<&ShowUnlockedPart::ClaimItem>("ClaimItem");

  // OnSDKReady is registered as a field and the other entry as a method: the first can be filled
  // in data, the second can be called by name. Nothing here ties either of them to
  // LoadingSceneManager::OnSDKLoaded below.
  Reflect<GameAnalytics>("GameAnalytics")
      .Base<Component>()
      .Field<&GameAnalytics::OnSDKReady>("OnSDKReady")
      .Method<&GameAnalytics::OnZephraneTalvoryReady>("OnZephraneTalvoryReady");
  Reflect<LoadingSceneManager>("LoadingSceneManager")
      .Base<Component>()
      .Field<&LoadingSceneManager::slider>("slider")
      .Method<&LoadingSceneManager::OnSDKLoaded>("OnSDKLoaded");

  // Both distances are in metres but run in opposite directions: reach goes down from the parent
  // to find ground, lift goes up from the ground that was found. Show is private, so its pointer
  // could not be named here.
  Reflect<BlobShadow>("BlobShadow")
      .Base<Component>()
      .Field<&BlobShadow::groundLayer>("groundLayer")
      .Field<&BlobShadow::reach>("reach")
      .Field<&BlobShadow::lift>("lift");
  Reflect<ModalPanel>("ModalPanel").Base<Component>().Field<&ModalPanel::hides>("hides");
  Reflect<PauseMenu>("PauseMenu")
      .Base<Component>()
      .Field<&PauseMenu::panel>("panel")
      .Field<&PauseMenu::OnPaused>("OnPaused")
      .Field<&PauseMenu::OnResumed>("OnResumed")
      .Method<&PauseMenu::Pause>("Pause")
      .Method<&PauseMenu::Resume>("Resume")
      .Method<&PauseMenu::TogglePause>("TogglePause");
  Reflect<SwitchLabel>("SwitchLabel")
      .Base<Component>()
      .Field<&SwitchLabel::switchName>("switchName")
      .Field<&SwitchLabel::label>("label")
      .Field<&SwitchLabel::onText>("onText")
      .Field<&SwitchLabel::offText>("offText")
      .Field<&SwitchLabel::caption>("caption")
      .Field<&SwitchLabel::captionSeconds>("captionSeconds")
      .Method<&SwitchLabel::Toggle>("Toggle");
  // Only a method is registered, so through this chain the cue can be called but not tuned;
  // HapticCue on the next line is the same. TapTrigger is the reverse, with a field to fill and no
  // method to call.
  Reflect<SoundCue>("SoundCue").Base<Component>().Method<&SoundCue::Play>("Play");
  Reflect<HapticCue>("HapticCue").Base<Component>().Method<&HapticCue::Pulse>("Pulse");
  Reflect<TapTrigger>("TapTrigger").Base<Component>().Field<&TapTrigger::onTap>("onTap");
  // UpdateSlider takes a point total and not a fraction: EvolutionLogic passes 50 for 50 points,
  // after its Start has given the range to SetSlider, which has no text name. The casts choose the
  // forms of ENEMEY_LIFE and PLAYER_LIFE that take a float and return nothing. ShowFinalPunch is
  // also what FinalPunchSlider::HidePanel calls to put the punch panel away.
  Reflect<UIManager>("UIManager")
      .Base<Component>()
      .Field<&UIManager::inGamePanel>("inGamePanel")
      .Field<&UIManager::createMonsterPanel>("createMonsterPanel")
      .Field<&UIManager::finalFightPanel>("finalFightPanel")
      .Field<&UIManager::gameWinPanel>("gameWinPanel")
      .Field<&UIManager::gameLosePanel>("gameLosePanel")
      .Field<&UIManager::progresSlider>("progresSlider")
      .Field<&UIManager::enemyLife>("enemyLife")
      .Field<&UIManager::enemyTotalLife>("enemyTotalLife")
      .Field<&UIManager::playerLife>("playerLife")
      .Field<&UIManager::playerTotalLife>("playerTotalLife")
      .Field<&UIManager::finalPunchSlider>("finalPunchSlider")
      .Field<&UIManager::targetValue>("targetValue")
      .Field<&UIManager::outcomePanelDelay>("outcomePanelDelay")
      .Field<&UIManager::loseReason>("loseReason")
      .Field<&UIManager::noArmsReason>("noArmsReason")
      .Field<&UIManager::noLifeReason>("noLifeReason")
      .Method<&UIManager::UpdateSlider>("UpdateSlider")
      .Method<static_cast<void (UIManager::*)(float)>(&UIManager::ENEMEY_LIFE)>("ENEMEY_LIFE")
      .Method<static_cast<void (UIManager::*)(float)>(&UIManager::PLAYER_LIFE)>("PLAYER_LIFE")
      .Method<&UIManager::StartGame>("StartGame")
      .Method<&UIManager::StartFinalFight>("StartFinalFight")
      .Method<&UIManager::GameWin>("GameWin")
      .Method<&UIManager::ShowFinalPunch>("ShowFinalPunch")
      .Method<&UIManager::ShowGameWinPanel>("ShowGameWinPanel")
      .Method<&UIManager::GameLose>("GameLose")
      .Method<&UIManager::RevealGameWinPanel>("RevealGameWinPanel")
      .Method<&UIManager::RevealGameLosePanel>("RevealGameLosePanel");

  // Two pairs of points are registered, and their texts differ only by the prefix m_. Each text
  // must stay beside its own member: if the pairs were crossed, data meant for one would land in
  // the other, and where their types agree the compiler would not object.
  Reflect<TutorialHand>("TutorialHand")
      .Base<Component>()
      .Field<&TutorialHand::canvasRectTransform>("canvasRectTransform")
      .Field<&TutorialHand::useTransfromPoint>("useTransfromPoint")
      .Field<&TutorialHand::pointA>("pointA")
      .Field<&TutorialHand::pointB>("pointB")
      .Field<&TutorialHand::m_pointA>("m_pointA")
      .Field<&TutorialHand::m_pointB>("m_pointB")
      .Field<&TutorialHand::rectTransform>("rectTransform")
      .Field<&TutorialHand::movementTime>("movementTime")
      .Field<&TutorialHand::movementEase>("movementEase")
      .Field<&TutorialHand::loopType>("loopType")
      .Method<&TutorialHand::SetFrom>("SetFrom")
      .Method<&TutorialHand::SetTo>("SetTo");
  Reflect<LevelLabel>("LevelLabel").Base<Component>().Field<&LevelLabel::prefix>("prefix");
  Reflect<TrackProgress>("TrackProgress")
      .Base<Component>()
      .Field<&TrackProgress::fill>("fill")
      .Field<&TrackProgress::marker>("marker")
      .Field<&TrackProgress::finishName>("finishName");
  // The list has no method beside it because Awake runs it by itself, once, when the object is
  // created. Calls that other components rely on in their Start belong in it.
  Reflect<AwakeEvents>("AwakeEvents").Base<Component>().Field<&AwakeEvents::onAwake>("onAwake");
  Reflect<TutorialCue>("TutorialCue")
      .Base<Component>()
      .Field<&TutorialCue::hint>("hint")
      .Field<&TutorialCue::delay>("delay")
      .Method<&TutorialCue::ShowHint>("ShowHint");
  // Play and Finish can both be called by name, so the effect can be bound from outside as well as
  // set up through playOnStart and destroyWhenDone.
  Reflect<PopEffect>("PopEffect")
      .Base<Component>()
      .Field<&PopEffect::size>("size")
      .Field<&PopEffect::growTime>("growTime")
      .Field<&PopEffect::showTime>("showTime")
      .Field<&PopEffect::playOnStart>("playOnStart")
      .Field<&PopEffect::destroyWhenDone>("destroyWhenDone")
      .Method<&PopEffect::Play>("Play")
      .Method<&PopEffect::Finish>("Finish");
  // Each occasion has a method of its own, so a binding picks the occasion by the method's name
  // and needs no extra argument for it. Adding an occasion therefore means adding an entry here
  // too.
  Reflect<PopNumber>("PopNumber")
      .Base<Component>()
      .Field<&PopNumber::numberObject>("numberObject")
      .Field<&PopNumber::rise>("rise")
      .Field<&PopNumber::lifeTime>("lifeTime")
      .Field<&PopNumber::height>("height")
      .Field<&PopNumber::fighterHeight>("fighterHeight")
      .Field<&PopNumber::spread>("spread")
      .Field<&PopNumber::gainColor>("gainColor")
      .Field<&PopNumber::lossColor>("lossColor")
      .Field<&PopNumber::wallColor>("wallColor")
      .Method<&PopNumber::ShowGate>("ShowGate")
      .Method<&PopNumber::ShowGem>("ShowGem")
      .Method<&PopNumber::ShowWall>("ShowWall")
      .Method<&PopNumber::ShowEnemyHit>("ShowEnemyHit")
      .Method<&PopNumber::ShowPlayerHit>("ShowPlayerHit");
  Reflect<Rotate>("Rotate").Base<Component>().Field<&Rotate::rotation>("rotation");
  Reflect<SetSortingOrder>("SetSortingOrder").Base<Component>().Field<&SetSortingOrder::sortingOrder>("sortingOrder");
  // PunchEvent and OnPunch are easily confused: the first is a field to fill, the second the
  // method to call.
  Reflect<PlayAnimationFX>("PlayAnimationFX")
      .Base<Component>()
      .Field<&PlayAnimationFX::PunchEvent>("PunchEvent")
      .Method<&PlayAnimationFX::OnPunch>("OnPunch");
  // The address is a registered field, so it can be set as data without touching the code.
  Reflect<UIMessage>("UIMessage")
      .Base<Component>()
      .Field<&UIMessage::MessageGO>("MessageGO")
      .Field<&UIMessage::storeAddress>("storeAddress")
      .Method<&UIMessage::OnLogoClick>("OnLogoClick")
      .Method<&UIMessage::CloseMessage>("CloseMessage");
}

}  // namespace chimera
