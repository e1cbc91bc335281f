import QtQuick
import ZxrStudy.Playback

// The banners of the current stream over the video picture, placed inside its 16:9 rectangle.
Item {
    id: view
    objectName: "player-overlay-layer"

    property alias banners: overlayModel.banners
    property alias positionMs: overlayModel.positionMs
    property bool compact: true
    readonly property alias overlayLayer: overlayModel
    signal bannerClicked(string bannerId, string url)

    // No banner shown: clicks pass through to the video and the controls.
    enabled: overlayModel.visibleCount > 0

    OverlayLayer {
        id: overlayModel
        compact: view.compact
    }

    Repeater {
        model: overlayModel
        OverlayBannerView {
            required property string bannerId
            required property string label
            required property string url
            required property string bannerStyle
            required property string placement
            required property bool leaving

            id: banner
            objectName: (leaving ? "leave-" : "zxr-overlay-banner-") + bannerId
            idText: bannerId
            labelText: label
            styleName: bannerStyle
            compact: view.compact
            isLeaving: leaving
            readonly property point origin: overlayModel.bannerOrigin(view.width, view.height, width, height, placement)
            x: origin.x
            y: origin.y
            onClicked: view.bannerClicked(bannerId, url)
            onDismissed: overlayModel.dismiss(bannerId)
        }
    }
}
