/*
 * Tells the component registry which fields and operations of the coin label, the shop's cells and
 * the shop itself scene data may use, and attaches checks to the components. A check returns
 * `std::nullopt` to accept a component, or a text that says what is wrong with it. The shop's code
 * uses many of these references without testing them, so the checks are what it relies on. A field
 * that `Skins` starts to use untested needs a check here as well.
 */
#include "economy/economy_registration.h"

#include <string>

#include "economy/coin_count.h"
#include "economy/skin_item.h"
#include "economy/skin_item_config.h"
#include "economy/skins.h"
#include "platform/scene/component_registry.h"

namespace starhop {
namespace {

using platform::Refusal;

// The first fault found is returned, so a table with several shows them one at a time.
Refusal checkTable(const Skins& skins) {
    // `Skins` falls back to index 0 when no usable choice is stored, and `Init` indexes the cells
    // with it, so that entry has to exist.
    if (skins.SkinItemConfigs.empty())
        return std::string("SkinItemConfigs needs at least one skin (index 0 is chosen first)");
    for (std::size_t i = 0; i < skins.SkinItemConfigs.size(); ++i) {
        const SkinItemConfig::Data& data = skins.SkinItemConfigs[i].data;
        // Gives the message the path of the entry, as in "SkinItemConfigs[2].data.price".
        const std::string at = "SkinItemConfigs[" + std::to_string(i) + "].data";
        if (!data.content)
            return at + ".content names no picture";
        if (!data.enemy)
            return at + ".enemy names no picture";
        // 0 is valid and means owned from the start. `Skins::IsOpened` compares with exactly 0, so
        // a negative price would not count as owned.
        if (data.price < 0)
            return at + ".price is not negative, got " + std::to_string(data.price);
    }
    return std::nullopt;
}

// A shop that builds cells needs all that the cells and the preview draw on.
Refusal checkShopWindow(const Skins& skins) {
    // Without a cell template `Skins::Init` builds no cells, and the table alone is enough to hand
    // out the racers' looks.
    if (!skins.skinItemTemplate)
        return std::nullopt;
    if (!skins.scrollViewContent)
        return std::string("scrollViewContent must name the object that holds the cells");
    // Filler cells only pad the end of the list; each is an object of the shop.
    constexpr int kMostFillerCells = 100;
    if (skins.bottomEmptyItem < 0 || skins.bottomEmptyItem > kMostFillerCells)
        return "bottomEmptyItem is from 0 to " + std::to_string(kMostFillerCells) + ", got " +
               std::to_string(skins.bottomEmptyItem);
    // The filler's template is needed only when at least one filler cell is asked for.
    if (skins.bottomEmptyItem > 0 && !skins.emptyItemTemplate)
        return std::string("emptyItemTemplate must name the filler cell's template");
    const Skins::PreviewData& preview = skins.previewData;
    // `Skins::ChangePreview` uses these four without a test. It does test `notEnough` and `buy`,
    // so they may be left out and are not asked for here.
    if (!preview.icon || !preview.price || !preview.background || !preview.selectedGO)
        return std::string("previewData must name its icon, price, background and selectedGO");
    // The background hides exactly when selectedGO shows.
    for (const platform::GameObject* at = preview.selectedGO.get(); at;
         at = at->transform().parent())
        if (at == &preview.background->gameObject())
            return std::string(
                "previewData.selectedGO must not lie on or beneath "
                "previewData.background, which hides while it shows");
    const Skins::SpriteData& frames = skins.spriteData;
    if (!frames.active || !frames.passive || !frames.selected)
        return std::string("spriteData must name the active, passive and selected frames");
    return std::nullopt;
}

// `lock` is not demanded, because a cell may go without one.
Refusal checkCell(const SkinItem& cell) {
    if (!cell.content || !cell.price || !cell.priceObj || !cell.background || !cell.chosen)
        return std::string(
            "a SkinItem must name its content, price, priceObj, background and "
            "chosen");
    return std::nullopt;
}

}  // namespace

// The quoted names are what scene data refers to, so renaming a C++ member does not by itself call
// for a change to the string beside it.
void registerEconomyComponents(platform::ComponentRegistry& registry) {
    registry.component<CoinCount>("CoinCount")
        .field("count", &CoinCount::count)
        .operation("onClick_Add", &CoinCount::onClick_Add)
        .check([](const CoinCount& label) -> platform::Refusal {
            if (label.count)
                return std::nullopt;
            return std::string("count must name the text label that shows the balance");
        });

    // The records are the plain structs nested inside the shop's fields: an entry of
    // `SkinItemConfigs` holds `data`, which holds these three. That nesting gives the paths used
    // in `checkTable`'s messages.
    registry.record<SkinItemConfig::Data>("SkinItemConfig.Data")
        .field("content", &SkinItemConfig::Data::content)
        .field("enemy", &SkinItemConfig::Data::enemy)
        .field("price", &SkinItemConfig::Data::price);
    registry.record<SkinItemConfig>("SkinItemConfig").field("data", &SkinItemConfig::data);
    // `current` is not offered to scene data: `Skins::ChangePreview` sets it while the game runs.
    registry.record<Skins::PreviewData>("Skins.PreviewData")
        .field("icon", &Skins::PreviewData::icon)
        .field("price", &Skins::PreviewData::price)
        .field("background", &Skins::PreviewData::background)
        .field("selectedGO", &Skins::PreviewData::selectedGO)
        .field("activeBG", &Skins::PreviewData::activeBG)
        .field("passiveBG", &Skins::PreviewData::passiveBG)
        .field("activePrice", &Skins::PreviewData::activePrice)
        .field("passivePrice", &Skins::PreviewData::passivePrice)
        .field("notEnough", &Skins::PreviewData::notEnough)
        .field("buy", &Skins::PreviewData::buy);
    registry.record<Skins::SpriteData>("Skins.SpriteData")
        .field("active", &Skins::SpriteData::active)
        .field("passive", &Skins::SpriteData::passive)
        .field("selected", &Skins::SpriteData::selected);

    registry.component<SkinItem>("SkinItem")
        .field("content", &SkinItem::content)
        .field("price", &SkinItem::price)
        .field("priceObj", &SkinItem::priceObj)
        .field("background", &SkinItem::background)
        .field("chosen", &SkinItem::chosen)
        .field("lock", &SkinItem::lock)
        .operation("BuyOrChoose", &SkinItem::BuyOrChoose)
        .check(checkCell);
    // There are two checks because the table must be sound in every shop, while the window's parts
    // matter only in one that builds cells. `SkinItems` is not among the fields, as `Skins::Init`
    // fills it from the table.
    registry.component<Skins>("Skins")
        .base<Window>()
        .field("previewData", &Skins::previewData)
        .field("spriteData", &Skins::spriteData)
        .field("skinItemTemplate", &Skins::skinItemTemplate)
        .field("SkinItemConfigs", &Skins::SkinItemConfigs)
        .field("scrollViewContent", &Skins::scrollViewContent)
        .field("emptyItemTemplate", &Skins::emptyItemTemplate)
        .field("bottomEmptyItem", &Skins::bottomEmptyItem)
        .operation("onClick_Buy", &Skins::onClick_Buy)
        .check(checkTable)
        .check(checkShopWindow);
}

}  // namespace starhop
