#pragma once

// Every stored record type, for the places that must handle each of them (the codec's
// instantiations, the by-name JSON entry points). X(Type) is called once per type.
#define TRELIX_FOR_EACH_RECORD(X)                \
    X(Trelix6::BallData)                          \
    X(Trelix6::BallDataCollection)                \
    X(Trelix6::BlockColorData)                    \
    X(Trelix6::BlockColorDataCollection)          \
    X(Trelix6::BlockData)                         \
    X(Trelix6::BlockDataCollection)               \
    X(Trelix6::DailyRewardData)                   \
    X(Trelix6::DailyRewardDataCollection)         \
    X(Trelix6::GameSettingData)                   \
    X(Trelix6::GameSettingDataCollection)         \
    X(Trelix6::InfinityStageData)                 \
    X(Trelix6::InfinityStageDataCollection)       \
    X(Trelix6::ItemData)                          \
    X(Trelix6::ItemDataCollection)                \
    X(Trelix6::MarketData)                        \
    X(Trelix6::MarketDataCollection)              \
    X(Trelix6::SoundData)                         \
    X(Trelix6::SoundDataCollection)               \
    X(Trelix6::StageData)                         \
    X(Trelix6::StageDataCollection)               \
    X(Trelix6::StageRescueData)                   \
    X(Trelix6::StageRescueDataCollection)         \
    X(Trelix6::UnifiedRewardData)                 \
    X(Trelix6::UnifiedRewardDataCollection)       \
    X(Trelix6::LocalizationData)                  \
    X(Trelix6::LocalizationDataCollection)        \
    X(Trelix6::StageMapData)                      \
    X(Trelix6::StageMapBlockData)                 \
    X(Trelix6::PackedUnifiedInventoryItem)        \
    X(Trelix6::PackedUserUnifiedInventory)        \
    X(Trelix6::PackedWebAPIRequestQueueItem)      \
    X(Trelix6::PackedWebAPIRequestQueue)          \
    X(Trelix6::PackedGameTurnData)                \
    X(Trelix6::PackedGameBlockTurnData)           \
    X(Trelix6::PackedUserData)                    \
    X(Trelix6::PackedServiceData)                 \
    X(Trelix6::PackedUserPersonalData)            \
    X(Trelix6::PackedUserStageInfo)               \
    X(Trelix6::PackedLocalOnlyData)               \
    X(Orvane::GIFTITEM)
