/*
 * Shows one shop cell's state by switching its objects and frame, while Skins decides which state
 * applies and holds the frames' pictures.
 */
#include "economy/skin_item.h"

#include <string>

#include "economy/skins.h"

namespace starhop {

void SkinItem::Initialize(const SkinItemConfig::Data& data) {
    content->sprite = data.content;
    price->text = std::to_string(data.price);
    price_ = data.price;
}

void SkinItem::BuyOrChoose() {
    // The preview comes first for owned and unowned skins alike, since onClick_Buy later buys
    // whichever cell the preview holds; only an owned skin goes on to be chosen.
    Skins::ChangePreview(this, false);
    if (Skins::IsOpened(this))
        Skins::Choose(this, false);
}

void SkinItem::Open() {
    priceObj->setActive(false);
    showLock(false);
}

void SkinItem::Choose() {
    chosen->gameObject().setActive(true);
    frame(Skins::GetSpriteData().selected);
}

void SkinItem::Unchoose() {
    chosen->gameObject().setActive(false);
    frame(Skins::GetSpriteData().active);
}

void SkinItem::Lock() {
    frame(Skins::GetSpriteData().passive);
    showLock(true);
}

void SkinItem::Unlock() {
    frame(Skins::GetSpriteData().active);
    showLock(false);
}

void SkinItem::showLock(bool shown) {
    if (lock)
        lock->setActive(shown);
}

void SkinItem::frame(const platform::Sprite& sprite) {
    background->sprite = sprite;
}

}  // namespace starhop
