/* The font modules of the page's freetype (tools/web-libs): the game's fonts are TrueType,
 * drawn anti-aliased or in one colour, so the drivers of other font formats and the signed
 * distance and SVG renderers stay out of the page's download. The order is freetype's own. */

FT_USE_MODULE(FT_Module_Class, autofit_module_class)
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, psnames_module_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
