<tileset name="t" tilewidth="4096" tileheight="4096" spacing="2000000000" tilecount="4194304" columns="4194304"><image source="t.png"/></tileset>
