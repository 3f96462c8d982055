#pragma once
// One cell of the skin shop: the skin's picture, its price on a plate that goes once the
// skin is owned, a frame that tells chosen, affordable or locked, a lock shown while the
// balance does not pay for it (when the cell has one), and the chosen mark. Its
// button previews the skin, and chooses it when it is owned; buying goes through the
// preview's buy button.

#include "economy/skin_item_config.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace starhop {

class SkinItem : public platform::Component {
public:
    platform::Ref<platform::Image> content;
    platform::Ref<platform::Text> price;
    platform::Ref<platform::GameObject> priceObj;
    platform::Ref<platform::Image> background;  // the frame
    platform::Ref<platform::Image> chosen;      // its object is shown on the chosen cell only
    platform::Ref<platform::GameObject> lock;   // shown while locked

    // The cell's price, as Initialize set it.
    int _price() const { return price_; }

    void Initialize(const SkinItemConfig::Data& data);
    void BuyOrChoose();

    void Open();
    void Choose();
    void Unchoose();
    void Lock();
    void Unlock();

private:
    void frame(const platform::Sprite& sprite);
    void showLock(bool shown);

    int price_ = 0;
};

}  // namespace starhop
