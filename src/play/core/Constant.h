/*
 * Gathers the play code's shared numbers, keys and codes in one class that can't be instantiated.
 * Related values are separate literals, so a change to the cell size or a layer number has to be
 * carried to the others by hand. A few members are writable statics with one copy for the whole
 * program. The neighbourhood table is shared state too, and InitGridAroundRelativeXY must fill it
 * before it is indexed.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/tables/BallReflectType.h"
#include "data/tables/GameModeType.h"
#include "data/tables/ItemType.h"
#include "data/tables/ShopType.h"
#include "data/tables/UnifiedRewardCategory.h"
#include "play/core/GridCoordinate.h"

namespace Trelix6 {

// The game's fixed numbers and keys.
class Constant {
public:
    Constant() = delete;

    // Board and geometry (world units; one cell is 0.64).
    static constexpr int GameGridXCount = 11;
    // Two rows more than GameGridScreenYCount, so a valid logical row can lie outside the screen
    // rows.
    static constexpr int GameGridLogicalYCount = 15;
    static constexpr int GameGridScreenYCount = 13;
    // 64 pixels against 0.64 world units makes 100 pixels per unit.
    static constexpr int GameGridPixelSize = 64;
    static constexpr float GameGridSize = 0.64f;
    // Starts equal to GameGridSize but is writable, so code that needs the current row height must
    // read this one.
    static inline float GameGridSizeY = 0.64f;
    static constexpr float GameGridMarginSize = 0.04f;
    // Half the board's width: 11 x 0.64 = 7.04, and 7.04 / 2 = 3.52. It depends on GameGridXCount
    // and GameGridSize.
    static constexpr float GameBoardXMidOffset = 3.52f;
    static constexpr float GameBallCountUIBoardOffsetX = 5.888f;
    // Five cells: 5 x 0.64 = 3.2. The half size below has to follow it.
    static constexpr float GameItemIronBlockSize = 3.2f;
    static constexpr float GameItemIronBlockHalfSize = 1.6f;
    static constexpr float BigTypeTextSize = 0.5f;
    // Half the reference height in world units: 1280 / 100 = 12.8, and 12.8 / 2 = 6.4.
    static constexpr float ReferenceCameraSize = 6.4f;
    static constexpr int ReferenceWidth = 720;
    static constexpr int ReferenceHeight = 1280;
    static inline float ScreenYScaleFactor = 1.0f;
    static constexpr float BoundHeight = 10.0f;
    static constexpr int GridXYCacheCount = 26;
    static constexpr int BallPixelSizeMin = 18;
    static constexpr int BallDotLineCount = 2;
    static constexpr int BallDotLineRendererPointCount = 3;

    // Collision layers and masks.
    static constexpr int LayerObjectBrick = 9;
    static constexpr int LayerSideUpBound = 10;
    static constexpr int LayerReturnBound = 11;
    static constexpr int LayerHelpMask = 13;
    static constexpr int LayerItemIronBlock = 14;
    // One bit per layer: 512 (9) + 1024 (10) + 2048 (11) + 16384 (14) = 19968. LayerHelpMask, bit
    // 13, is left out. Renumbering a layer above means working out this sum again.
    static constexpr std::int32_t CastBrickLayerMask = 19968;

    // Motion and timing.
    static constexpr float DefaultBallSpeed = 15.0f;
    // Applied over and over to a speed of 15, this factor gives about 6.1 after 22 times and 5.9
    // after 23, just under PhysicReturnMinSpeed.
    static constexpr float PhysicReturnDamp = 0.96f;
    static constexpr float PhysicReturnMinSpeed = 6.0f;
    // A squared distance, to be compared without a square root: 0.1 is about 0.316 units, roughly
    // half a cell.
    static constexpr float BallCloseReturnPointSqrDist = 0.1f;
    // 0.07 less than GameBoardXMidOffset, so on a board centred on x = 0 a clamped position stays
    // just inside the side edges.
    static constexpr float ReturnBallClampOffsetX = 3.45f;
    static constexpr float ShootingMinAngle = 5.0f;
    static constexpr float ReflectThresholdsAngle = 0.05f;
    // In a unit vector, a component of 0.998 means a direction about 3.6 degrees off that axis.
    static constexpr float ReflectThresholdsDirElement = 0.998f;
    static constexpr float ReflectRotateVelocity = 1080.0f;
    static constexpr float BricksGravity = -0.2f;
    static constexpr float BallGatherGravity = 50.0f;
    static constexpr float WorldBlockAppearanceDelay = 0.00001f;
    static constexpr float WorldBallShootingDelay = 0.0667f;
    // Pairs by index with GameSpeedUpScales: 8 with 1.667 and 12 with 2.334. An added step needs
    // an entry in both arrays.
    static inline std::array<float, 2> GameSpeedUpTimes{8.0f, 12.0f};
    static inline std::array<float, 2> GameSpeedUpScales{1.667f, 2.334f};

    // Scoring and ranks.
    static constexpr int BlockDestroyBaseScore = 10;
    static constexpr int BlockDestroyComboScore = 5;
    static constexpr int ScoreStarRankCount = 3;
    static constexpr int StarPassEachBreakCount = 30;

    // Brick action codes (BlockData.ActionTypeInt).
    static constexpr int BrickActionTypeShield = 1;
    static constexpr int BrickActionTypeAnchor = 2;
    // 3 equals 1 + 2, yet these codes are not bit flags: 5 is a bomb, not steel with a shield.
    // Compare them for equality.
    static constexpr int BrickActionTypeAnchorShield = 3;
    static constexpr int BrickActionTypeSteel = 4;
    // The same number is BrickItemTypeWarpEnter among the item codes, so a code means nothing
    // without the field it came from.
    static constexpr int BrickActionTypeBomb = 5;
    static constexpr int BrickActionTypeVBomb = 6;
    static constexpr int BrickActionTypeHBomb = 7;
    static constexpr int BrickActionTypePBomb = 8;
    static constexpr int BrickActionTypeXBomb = 9;
    static constexpr int BrickActionTypeRescueSwitch1 = 51;
    static constexpr int BrickActionTypeRescueSwitch2 = 52;
    static constexpr int BrickActionTypeRescueClear = 53;
    // 54 has no constant here, so the rescue codes are not an unbroken range.
    static constexpr int BrickActionTypeRescueImg = 55;

    // Board item codes (BlockData.ItemTypeInt).
    static constexpr int BrickItemTypeFan = 1;
    static constexpr int BrickItemTypeVLaser = 2;
    static constexpr int BrickItemTypeHLaser = 3;
    static constexpr int BrickItemTypeCLaser = 4;
    static constexpr int BrickItemTypeWarpEnter = 5;
    static constexpr int BrickItemTypeWarpExit = 6;
    static constexpr int BrickItemTypePLaser = 7;
    static constexpr int BrickItemTypeXLaser = 8;
    static constexpr int BrickItemTypeThunder = 9;
    static constexpr int BrickItemTypeRotator1 = 10;
    // The extra-ball codes run from 101 to 105 without a gap, apart from the item codes above.
    static constexpr int BrickItemTypeExtraBall1 = 101;
    static constexpr int BrickItemTypeExtraBall2 = 102;
    static constexpr int BrickItemTypeExtraBall3 = 103;
    static constexpr int BrickItemTypeExtraBall4 = 104;
    static constexpr int BrickItemTypeExtraBall5 = 105;

    // Reach of action bricks and items.
    static constexpr int BrickShieldOpenOdd = 1;
    static constexpr int BrickBombAffectCount = 1;
    // Equals GameGridScreenYCount, so a reach of 13 cells spans the screen's rows and the 11
    // columns from any starting cell on it.
    static constexpr int BrickBombHVAffectCount = 13;
    static constexpr int BrickLaserHVAffectCount = 13;
    // Equals GameGridXCount: a diagonal crosses one column per step, so 11 steps take it past the
    // side of the board.
    static constexpr int BrickBombXAffectCount = 11;
    static constexpr int BrickLaserXAffectCount = 11;
    static constexpr int BrickCLaserAffectCount = 1;
    static constexpr float BrickFanUpAngleRange = 60.0f;

    // In-game items and prices.
    static constexpr std::string_view GameInvenItemID_RandomLaser = "ITM001";
    static constexpr std::string_view GameInvenItemID_IronBlock = "ITM002";
    static constexpr std::string_view GameInvenItemID_ThunderBolt = "ITM003";
    static constexpr std::string_view GameInvenItemID_AllBlockHPHalf = "ITM004";
    static constexpr int GameItemAppStartCount = 3;
    static constexpr int GameFirstChanceAddExtraBallCount = 50;
    static constexpr int GameLastChanceDestroyBlockCount = 3;
    static constexpr int LastChanceGoldDiscountQuantity = 600;
    static constexpr int LastChanceGoldQuantity = 900;
    static constexpr int UndoTurnGoldQuantity = 200;
    static constexpr int AppStartGoldQuantity = 200;
    static constexpr int AppStartStarQuantity = 0;
    static constexpr std::string_view DefaultBallDataID = "BAL001";
    static constexpr int RescueRewardMaxCount = 5;
    static constexpr int RatingOpenStageIndex = 14;
    static constexpr int GameIntroHelpShowStageIndex = 0;
    static constexpr int GameItemHelpShowStageIndex = 4;

    // Sound-effect ids.
    static constexpr int AudEffID_UIDefault = 0;
    static constexpr int AudEffID_UICancel = 1;
    static constexpr int AudEffID_BrickDropDown = 2;
    static constexpr int AudEffID_BrickHit = 3;
    static constexpr int AudEffID_ItemLaser = 4;
    static constexpr int AudEffID_BlockWarning = 5;
    static constexpr int AudEffID_BlockBomb = 6;
    static constexpr int AudEffID_UIGameFail = 7;
    static constexpr int AudEffID_UIGameSuccess = 8;
    static constexpr int AudEffID_UIRewardGet = 9;
    static constexpr int AudEffID_ItemBallPlus = 10;
    static constexpr int AudEffID_GameItemAllBlockHPHalf = 11;
    static constexpr int AudEffID_BrickDestroy = 12;
    static constexpr int AudEffID_BrickIron = 13;
    static constexpr int AudEffID_UIResultGetStar = 14;
    static constexpr int AudEffID_GatherBalls = 15;
    // Zero is already AudEffID_UIDefault, so an id left at 0 names a real sound; blank has its own
    // number.
    static constexpr int AudEffID_Blank = 16;
    static constexpr int AudEffID_UIGameGetStarShort = 17;
    static constexpr int AudEffID_UserRewardGet = 18;
    static constexpr int AudEffID_UIBuy = 19;
    static constexpr int AudEffID_UndoAnimClock = 20;
    static constexpr int AudEffID_ItemIronBlock = 21;
    static constexpr int AudEffID_Thunder = 22;
    static constexpr int AudEffID_LastChanceAppear = 23;
    static constexpr int AudEffID_LastChanceCount = 24;

    // Resource path formats; {0} is the table's map file name.
    static constexpr std::string_view MapData_APathFormat = "MapData/{0}";
    // The B maps have a suffixed folder, while the A format uses plain MapData. For a map file
    // named stage0001 this gives MapData_B/stage0001.
    static constexpr std::string_view MapData_BPathFormat = "MapData_B/{0}";
    static constexpr std::string_view InifinityMapDataPathFormat = "InfinityMapData/{0}";
    static constexpr std::string_view RescueMapDataPathFormat = "RescueMapData/{0}";

    // Log-item keys of the unified inventory.
    static constexpr std::string_view InventoryItemLogID_ABTestingIndex = "ABTestingIndex";
    static constexpr std::string_view InventoryItemLogID_StageLastTouchIndex = "StageLastTouchIndex";
    static constexpr std::string_view InventoryItemLogID_SendFirstUserStage0 = "SendFirstUserStage0";

    // Time in 100-nanosecond ticks.
    static constexpr std::int64_t SecondTicks = 10'000'000;
    static constexpr std::int64_t MinuteTicks = 600'000'000;
    // 600,000,000 x 60 = 36,000,000,000, past the 32-bit limit of about 2.1 billion, so tick
    // arithmetic has to stay in 64 bits.
    static constexpr std::int64_t HourTicks = 36'000'000'000;
    static constexpr std::int64_t DayTicks = 864'000'000'000;

    // Save, services and ads.
    static constexpr int SaveDataVersion = 2;
    static constexpr int ADS_PlayShowCount = 2;
    static constexpr int ADShowPlayCount = 3;
    static constexpr int AdsTimeCheckStage = 50;
    static constexpr std::string_view Service_DefaultCountryCode = "AA";
    static constexpr std::string_view EDITORService_DefaultCountryCode = "BB";
    static constexpr std::string_view DefaultFormatting = "{0}";
    static constexpr int SBCapacityShort = 16;
    static constexpr int CapacityActorCount = 200;

    // Menu layout.
    static constexpr int StageSelectCellViewCount = 5;
    static constexpr float StageSelectGotoMainMenuStartOffset = -2.5f;
    static constexpr std::string_view SkinDay_GameBG = "#ECE5D1";
    static constexpr std::string_view SkinNight_GameBG = "#1F2427";
    static constexpr int GroupColorElementCount = 5;

    // Development tools.
    // Empty: no server; a development run sets one (trelix --editor-url).
    static constexpr std::string_view EditorServerURL = "";
    static constexpr std::string_view EditorDefaultUserName = "tx6";
    static constexpr std::string_view EditorRescueUserName = "rescue";
    static constexpr std::string_view EditorDefaultWorkSheet = "normal";
    static constexpr std::string_view EditorDefaultStageID = "stage0001";
    static constexpr std::string_view EditorDefaultBrushColor = "BKC001";

    // Outside links.
    static constexpr std::string_view URL_RatingGameAndroid = "market://details?id=net.orvane.trelix";
    static constexpr std::string_view URL_RatingGameIOS = "https://apps.example.com/trelix";
    static constexpr std::string_view URL_ShareGameAndroid = "https://play.example.com/store/apps/details?id=net.orvane.trelix";
    static constexpr std::string_view URL_ShareGameIOS = "https://apps.example.com/trelix";
    static constexpr std::string_view URL_MoreGameAndroid = "https://play.example.com/store/apps/dev?id=orvane";
    static constexpr std::string_view URL_MoreGameIOS = "https://apps.example.com/developer/orvane";
    static constexpr std::string_view URL_Terms = "https://orvane.example.com/privacy";

    // Rewarded-ad buttons watched by the application.
    enum class ADKeyType : std::int32_t {
        MainPreviewFreeGold = 0,
        MainStageSelectFreeGold = 1,
        DailiyPopGet2x = 2,
        PopupShopFreeGold = 3,
        ResultPopSuccessFreeGold = 4,
        ResultPopInfinityFreeGold = 5,
        ResultPopRescueSuccessFreeGold = 6,
        ResultPopRescueFailureFreeGold = 7,
        LastChanceDaily = 8,
        GameFirstChance = 9,
        // One past the last button, so it doubles as their count: values run from 0 to 9. A new
        // button goes before it and raises it by one.
        MAX_ = 10,
    };

    // The grid neighbourhood table: list d holds every offset of the (2d + 1) square but
    // the centre, X ascending then Y ascending. Empty until the application fills it.
    static constexpr int GridAroundDepthCount = 11;
    // Returns the shared table itself, so a later init or reset invalidates references to its
    // inner lists. Depths run from 0 to 10, and list 0 is empty because its square is the centre
    // alone.
    static const std::vector<std::vector<GridCoordinate>>& GridAroundRelativeXY();
    // While this is false the table has no lists, and indexing it reads outside an empty vector.
    static bool IsGridAroundRelativeXYReady();
    static void InitGridAroundRelativeXY();
    // Tests only: back to the state before the application filled it.
    static void ResetGridAroundRelativeXY();

    // Enumeration parsers: the member whose name equals the text, else 0.
    static BallReflectType ParseBallReflectType(std::string_view text);
    static ShopType ParseShopType(std::string_view text);
    static UnifiedRewardCategory ParseUnifiedRewardCategory(std::string_view text);
    // Case matters: this parser knows AD, while ParseShopType knows Ad.
    static ItemType ParseItemType(std::string_view text);
    static GameModeType ParseGameModeType(std::string_view text);
};

}  // namespace Trelix6
