<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="SnowDusk" tilewidth="120" tileheight="120" tilecount="40" columns="8">
 <image source="Tiles_SnowDusk.png" width="960" height="600"/>
 <tile id="0">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value=""/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="N"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="E"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NE"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="S"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NS"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="ES"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NES"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="W"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NW"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="EW"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NEW"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="SW"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NSW"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="ESW"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="kind" value="road"/>
   <property name="links" value="NESW"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="kind" value="plot"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="kind" value="plot"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="kind" value="plot"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="kind" value="plot"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="kind" value="ground"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="kind" value="ground"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="kind" value="ground"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="kind" value="ground"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="pine"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="ice rock"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="snowman"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="frozen pond"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="drift"/>
  </properties>
 </tile>
 <tile id="29">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="crystal"/>
  </properties>
 </tile>
 <tile id="30">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="sled"/>
  </properties>
 </tile>
 <tile id="31">
  <properties>
   <property name="kind" value="decor"/>
   <property name="name" value="lantern"/>
  </properties>
 </tile>
 <tile id="32">
  <properties>
   <property name="kind" value="mark"/>
   <property name="name" value="entrance"/>
  </properties>
 </tile>
 <tile id="33">
  <properties>
   <property name="kind" value="mark"/>
   <property name="name" value="hero pad"/>
  </properties>
 </tile>
 <tile id="34">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
 <tile id="35">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
 <tile id="36">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
 <tile id="37">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
 <tile id="38">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
 <tile id="39">
  <properties>
   <property name="kind" value="spare"/>
  </properties>
 </tile>
</tileset>
