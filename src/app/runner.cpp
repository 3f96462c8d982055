namespace starhop::app {}
