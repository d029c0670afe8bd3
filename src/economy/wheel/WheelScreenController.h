#pragma once

#include <cstdint>
#include <string>

#include "economy/store/StoreModel.h"
#include "economy/store/StoreService.h"
#include "economy/wheel/IWheelModel.h"
#include "economy/wheel/WheelScreen.h"
#include "engine/reactive/Subscription.h"
#include "engine/runtime/Lifetime.h"
#include "engine/runtime/TimerScheduler.h"
#include "session/SessionService.h"
#include "shell/AssetManager.h"
#include "ui/BaseViewController.h"
#include "ui/IWindowManager.h"

namespace cardroom::economy {

// The spin of the wheel of fortune. At every opening it builds the twelve sectors of the wheel data, one
// after another, from their templates; the screen shows once they are all in and spins idly. The sword can be
// dragged once the spin runs; let go, the wheel slows down and stops on the sector the server chose. A gold
// sector then reports the spin and shows its prize in the wheel reward pop-up; a discount sector reports it,
// reloads the store and opens it. A report that fails leaves the wheel on its sector.
class WheelScreenController final : public ui::BaseViewController<WheelScreen> {
public:
    CARDROOM_INJECT(IWheelModel&, IStoreModel&, shell::AssetManager&, session::SessionService&, ui::IWindowManager&,
                    StoreService&, engine::TimerScheduler&);
    WheelScreenController(IWheelModel& wheelModel, IStoreModel& storeModel, shell::AssetManager& assetManager,
                          session::SessionService& sessionService, ui::IWindowManager& windowManager,
                          StoreService& storeService, engine::TimerScheduler& timers);
    ~WheelScreenController() override { _lifetime.End(); }

    void ShowView(ui::ViewCallback callback) override;

    // The template of sector n: "WheelGoldSector_{colour}" or "WheelMultiplierSector_{colour}"; another type
    // raises "There is no Sector Type: <type>".
    static std::string SectorKey(const std::string& type, int sectorIndex);

    bool AreSectorsInitialized() const { return _sectorsInitialized; }
    // After the sword's release, until the result's path has begun.
    bool IsStopping() const { return _isStopping; }

protected:
    void OnInitialize() override;
    void OnRelease() override;
    void OnDispose() override;

private:
    void InstantiateNextSector();
    void OnSectorArrived(WheelSector& sector, std::uint64_t opening);
    void OnDragEnd();
    void OnGoldSector();
    void OnDiscountSector();

    IWheelModel& _wheelModel;
    IStoreModel& _storeModel;
    shell::AssetManager& _assetManager;
    session::SessionService& _sessionService;
    ui::IWindowManager& _windowManager;
    StoreService& _storeService;
    engine::TimerScheduler& _timers;
    WheelDataPtr _data;
    bool _sectorsInitialized = false;
    bool _isStopping = false;
    // Counts the openings: a sector that arrives for an earlier one is destroyed.
    std::uint64_t _opening = 0;
    engine::DisposableGroup _subscriptions;
    engine::Subscription _showWait;
    engine::Lifetime _lifetime;
};

} // namespace cardroom::economy
