/*
 * Runs one opening of the wheel screen from building the wheel to acting on its result.
 * OnInitialize starts a chain in which each sector that arrives asks for the next; the end of the
 * chain sets _sectorsInitialized, which ends the wait begun in ShowView and so starts the idle
 * rotation and unlocks the sword. The sword's OnDragEnd then leads to the highlight, the stop
 * animation and one of two result paths, chosen by the winning sector's type. Sector and request
 * callbacks can come after a release, so they check the lifetime watch, the opening number or
 * _isReleased before they touch the screen.
 */
#include "economy/wheel/WheelScreenController.h"

#include <stdexcept>

#include "economy/store/StoreController.h"
#include "economy/wheel/WheelRewardPopupController.h"
#include "economy/wheel/WheelSector.h"
#include "economy/wheel/WheelSectorType.h"
#include "economy/wheel/WheelSword.h"
#include "engine/scenegraph/Node.h"
#include "lobby/hud/HudController.h"
#include "lobby/screen/LobbyController.h"
#include "lobby/settings/SettingsController.h"
#include "log/Lumbermill.h"
#include "ui/Listen.h"

namespace cardroom::economy {

WheelScreenController::WheelScreenController(IWheelModel& wheelModel, IStoreModel& storeModel,
                                             shell::AssetManager& assetManager,
                                             session::SessionService& sessionService,
                                             ui::IWindowManager& windowManager, StoreService& storeService,
                                             engine::TimerScheduler& timers)
    : _wheelModel(wheelModel), _storeModel(storeModel), _assetManager(assetManager), _sessionService(sessionService),
      _windowManager(windowManager), _storeService(storeService), _timers(timers) {
}

// The type picks the template family and the index its colour: a gold sector 4 has colour 4 mod 3
// = 1 and gives "WheelGoldSector_Green".
std::string WheelScreenController::SectorKey(const std::string& type, int sectorIndex) {
    const char* colour = WheelSectorColorName(WheelSectorColorOf(sectorIndex));
    if (type == WheelSectorType::GOLD) {
        return std::string("WheelGoldSector_") + colour;
    }
    if (type == WheelSectorType::DISCOUNT) {
        return std::string("WheelMultiplierSector_") + colour;
    }
    throw std::invalid_argument("There is no Sector Type: " + type);
}

void WheelScreenController::OnInitialize() {
    // From here on, a sector still loading for an earlier opening carries an old number and is
    // turned away in OnSectorArrived.
    ++_opening;
    // Read once per opening: sector types, labels and the winning segment all come from this
    // pointer, even if the model is given other data meanwhile.
    _data = _wheelModel.Data().Value();
    _sectorsInitialized = false;
    _isStopping = false;
    _view->Sectors().clear();
    _view->Sectors().reserve(IWheelModel::SECTORS_COUNT);
    WheelSword& sword = _view->Sword();
    _subscriptions += ui::Listen(sword.OnDragEnd, [this] { OnDragEnd(); });
    sword.MoveToInitialPosition();
    sword.SetDraggable(false);
    _subscriptions += ui::Listen(_view->OnSettingsClick, [this] {
        _windowManager.Open<lobby::SettingsController>();
    });
    if (!_data) {
        log::Lumbermill::LogError("The wheel opened without its data: it shows no sectors");
        // With the flag set the wait in ShowView still ends and the screen opens, empty; the sword
        // stays locked there because _data is null.
        _sectorsInitialized = true;
        return;
    }
    InstantiateNextSector();
}

void WheelScreenController::InstantiateNextSector() {
    // The count of sectors already in the list is the index of the next one: with three in, sector
    // 3 is asked for. Only one load of an opening runs at a time, so the list keeps the order of
    // segmentData however long each load takes.
    const int index = static_cast<int>(_view->Sectors().size());
    const std::string key = SectorKey(_data->segmentData.at(static_cast<std::size_t>(index)).type, index);
    engine::InstantiationPlacement placement;
    placement.parent = &_view->SectorsParent();
    const std::uint64_t opening = _opening;
    engine::LifetimeWatch alive = _lifetime.Watch();
    _assetManager.InstantiateAsset<WheelSector>(
        key,
        [this, alive, opening](WheelSector& sector) {
            // Tested before anything else, because the controller that "this" points to may be
            // gone when the asset arrives.
            if (!alive.Alive()) {
                return;
            }
            OnSectorArrived(sector, opening);
        },
        placement);
}

void WheelScreenController::OnSectorArrived(WheelSector& sector, std::uint64_t opening) {
    if (opening != _opening || _isReleased || _sectorsInitialized) {
        // A sector turned away here never enters Sectors(), so OnRelease could not find it; it has
        // to be destroyed on the spot.
        sector.GetNode().Destroy();
        return;
    }
    const int index = static_cast<int>(_view->Sectors().size());
    sector.GetNode().SetLocalPosition({0.0f, 0.0f, 0.0f});
    // Twelve steps of 30 degrees fill the circle; sector 3, for example, is turned by -90 degrees.
    sector.GetNode().SetLocalEulerAngles({0.0f, 0.0f, -30.0f * static_cast<float>(index)});
    sector.UnHighlight();
    _view->Sectors().push_back(&sector);
    if (_view->Sectors().size() < _data->segmentData.size()) {
        InstantiateNextSector();
        return;
    }
    // Reached only when both lists are equally long, so index i names the same sector in each.
    for (std::size_t i = 0; i < _view->Sectors().size(); ++i) {
        _view->Sectors()[i]->SetType(_data->segmentData[i].type);
        _view->Sectors()[i]->SetText(_data->segmentData[i].text);
    }
    _sectorsInitialized = true;
}

void WheelScreenController::ShowView(ui::ViewCallback callback) {
    // _showWait keeps the wait so that OnRelease and OnDispose can drop it before the sectors are
    // complete.
    _showWait = _timers.WaitUntil([this] { return _sectorsInitialized; },
                                  [this, callback = std::move(callback)]() mutable {
                                      // The outer lambda is mutable because its captured callback
                                      // would otherwise be const and could not be moved on into
                                      // this one.
                                      BaseViewController::ShowView([this, callback = std::move(callback)] {
                                          if (callback) {
                                              callback();
                                          }
                                          // Tested after the caller's callback, since that
                                          // callback may itself have released the screen.
                                          if (_isReleased) {
                                              return;
                                          }
                                          if (WheelScreenAnimator* animator = _view->Animator()) {
                                              animator->RotateWheel();
                                          }
                                          _view->Sword().SetDraggable(_data != nullptr && !_isStopping);
                                      });
                                  });
}

void WheelScreenController::OnDragEnd() {
    // _isStopping stays set until OnRelease or the next OnInitialize, so one opening starts at
    // most one result path. The size check also turns away a wheel that is only partly built.
    if (!_data || _isStopping || _view->Sectors().size() != _data->segmentData.size()) {
        return;
    }
    _isStopping = true;
    const int segment = _data->segment;
    WheelScreenAnimator* animator = _view->Animator();
    if (animator != nullptr) {
        animator->SwordShake();
        animator->HideMessageBox();
    }
    _view->Sectors().at(static_cast<std::size_t>(segment))->Highlight();
    // Worked out now and captured by value, so the choice of path no longer needs _data when the
    // animation ends.
    const bool isDiscount = _data->segmentData.at(static_cast<std::size_t>(segment)).type == WheelSectorType::DISCOUNT;
    auto next = [this, isDiscount] { isDiscount ? OnDiscountSector() : OnGoldSector(); };
    if (animator != nullptr) {
        animator->StopOnSector(segment, next);
    } else {
        // A view without an animator goes straight to the result.
        next();
    }
}

void WheelScreenController::OnGoldSector() {
    engine::LifetimeWatch alive = _lifetime.Watch();
    // The wheel data is removed and the windows open only in the request's callback; until that
    // runs, the stopped wheel stays as it is.
    _sessionService.SendWheelRolledRequest([this, alive] {
        if (!alive.Alive() || _isReleased) {
            return;
        }
        _storeModel.RemoveWheelData();
        _windowManager.Open<lobby::HudController>();
        _windowManager.Open<WheelRewardPopupController>();
    });
}

void WheelScreenController::OnDiscountSector() {
    engine::LifetimeWatch alive = _lifetime.Watch();
    _sessionService.SendWheelRolledRequest([this, alive] {
        if (!alive.Alive() || _isReleased) {
            return;
        }
        // The store is reloaded only after the spin has been reported. The screen may be released
        // during either wait, hence the same check in both callbacks.
        _storeService.UpdateItems([this, alive] {
            if (!alive.Alive() || _isReleased) {
                return;
            }
            // The spin is used: the wheel's way in goes away until the next lobby visit brings new data.
            _wheelModel.Reset();
            _windowManager.Close(ui::ViewType::Screen, [this] {
                _windowManager.Open<lobby::HudController>();
                _windowManager.Open<StoreController>();
                _windowManager.Open<lobby::LobbyController>();
            });
        });
    });
}

void WheelScreenController::OnRelease() {
    // Raised here as well as in OnInitialize: a sector asked for in opening 1 finds 2 after the
    // release and 3 after the next opening, and is destroyed in both cases.
    ++_opening;
    _subscriptions.Dispose();
    _showWait = engine::Subscription();
    // The list holds plain pointers, so the nodes must be destroyed before it is cleared.
    for (WheelSector* sector : _view->Sectors()) {
        sector->GetNode().Destroy();
    }
    _view->Sectors().clear();
    if (WheelScreenAnimator* animator = _view->Animator()) {
        animator->ResetRotation();
    }
    _sectorsInitialized = false;
    _isStopping = false;
    _data.reset();
}

void WheelScreenController::OnDispose() {
    _showWait = engine::Subscription();
}

} // namespace cardroom::economy
