/*
 * Keeps an image's fill share between 0 and 1 and gives the type registry its fields and the
 * checks on them. The registry is bound to fillAmount_ itself, not to the setter, so OnCreate
 * passes the stored value through SetFillAmount to bring it into range.
 */
#include "platform/ui/Image.h"

#include "platform/scene/LoadContext.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace owie {

void Image::SetFillAmount(float amount) {
    // NaN is caught first because std::clamp's comparisons would let it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::RegisterType(TypeRegistry& registry) {
    registry.Add<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("filled", &Image::filled)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("tiled", &Image::tiled)
        .Field("tileSize", &Image::tileSize)
        .Field("raycastTarget", &Image::raycastTarget)
        .Validate([](const Image& img, LoadContext& ctx) {
            if (img.fillMethod < 0 || img.fillMethod > 2) {
                ctx.fieldPath += ".fillMethod";
                ctx.Problem("0 (horizontal), 1 (vertical) or 2 (radial)");
            }
            // The widest screens are about 3000 x 1700 layout units.
            if (img.tiled && !(img.tileSize.x >= 100 && img.tileSize.y >= 100)) {
                // The test is a negated >=, so a NaN size is reported as well. The default of 0 x
                // 0 also fails, so a tiled image must set its own size.
                ctx.fieldPath += ".tileSize";
                ctx.Problem("a tiled image needs tiles of at least 100 x 100 layout units");
            }
            if (img.tiled && img.filled) {
                ctx.fieldPath += ".tiled";
                ctx.Problem("an image is filled or tiled, not both");
            }
        });
}

}  // namespace owie
